#pragma once

#include <functional>

#include <QWidget>

#include "tepali_core/escpos/paper_width.h"

namespace tepali {

class PosSegmented;

/// The two paper widths of a printer, "80 mm" then "57/58 mm", as one segmented control. It keeps
/// no width of its own: the dialog showing it holds the width and calls `setValue` after a change.
class PaperWidthPicker : public QWidget {
    Q_OBJECT
public:
    PaperWidthPicker(PaperWidth value, std::function<void(PaperWidth)> onChanged, QWidget* parent = nullptr);

    void setValue(PaperWidth value);

private:
    PaperWidth m_value;
    std::function<void(PaperWidth)> m_onChanged;
    PosSegmented* m_segments;
};

} // namespace tepali
