#pragma once

#include <QRect>
#include <QString>
#include <QTextLayout>

class QFont;
class QPainter;

namespace tepali {

/// A text laid out once to be drawn in `rect` on every paint, as `QPainter::drawText(rect,
/// Qt::AlignLeft | Qt::AlignVCenter, text)` draws it (with `Qt::TextWordWrap` when `wrap`), pixel for
/// pixel, in the painter's pen: that call shapes and breaks the text again on each paint, which made
/// the texts of a long list's rows most of its repaint.
class LaidOutText {
public:
    LaidOutText(QString text, const QFont& font, const QRect& rect, bool wrap);

    void draw(QPainter* painter) const;

private:
    QTextLayout m_layout;
    QRect m_rect;
    qreal m_top = 0;
    bool m_clipped = false;
};

} // namespace tepali
