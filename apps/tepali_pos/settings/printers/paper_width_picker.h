#pragma once

#include <QWidget>

#include "tepali_core/escpos/paper_width.h"

namespace tepali {

class PosSegmented;

/// The two paper widths of a printer, "80 mm" then "57/58 mm", as one segmented control. It keeps
/// no width of its own: the dialog showing it holds the width and calls `setValue` after `changed`.
class PaperWidthPicker : public QWidget {
    Q_OBJECT
public:
    explicit PaperWidthPicker(PaperWidth value, QWidget* parent = nullptr);

    void setValue(PaperWidth value);

Q_SIGNALS:
    /// A width other than the one shown was tapped.
    void changed(tepali::PaperWidth width);

private:
    PaperWidth m_value;
    PosSegmented* m_segments;
};

} // namespace tepali
