#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {

/// A stored cash-close signature drawn from its strokes (points in the fixed 600 x 200 space) in
/// a box of the width it is given and a third of it high.
class SignatureStrokesView : public QWidget {
    Q_OBJECT
public:
    explicit SignatureStrokesView(QList<QList<int>> strokes,
                                  QColor ink = QColor::fromRgba(TepaliColors::kInk), qreal strokeWidth = 2.5,
                                  QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width / 3; }
    QSize sizeHint() const override { return QSize(360, 120); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QList<int>> m_strokes;
    QColor m_ink;
    qreal m_strokeWidth;
};

} // namespace tepali
