/*
 * Breaks and places the lines once, in the constructor, and keeps the vertical offset and whether
 * clipping is needed; drawing then only replays them. A change of text, font or box needs a new
 * object.
 */
#include "tepali_ui/widgets/laid_out_text.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace tepali {
namespace {

// The width Qt's text drawing gives a line that must not break.
constexpr qreal kUnbrokenLineWidth = 1 << 24;

} // namespace

LaidOutText::LaidOutText(QString text, const QFont& font, const QRect& rect, bool wrap)
    : m_layout(text.replace(QLatin1Char('\n'), QChar::LineSeparator), font)
    , m_rect(rect) {
    m_layout.setCacheEnabled(true);
    QTextOption option;
    if (!wrap) {
        option.setFlags(QTextOption::IncludeTrailingSpaces);
    }
    m_layout.setTextOption(option);
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading;
    qreal width = 0;
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(wrap ? std::max<qreal>(0, rect.width()) : kUnbrokenLineWidth);
        // Lines stand on whole pixels.
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        // The line that reaches the box's bottom is kept; later ones are not laid out.
        if (height >= rect.height()) {
            break;
        }
    }
    m_layout.endLayout();
    // Negative for a text taller than the box, which then overflows above and below equally.
    m_top = (rect.height() - height) / 2;
    m_clipped = !QRectF(rect).contains(QRectF(rect.x(), rect.y() + m_top, width, height));
}

void LaidOutText::draw(QPainter* painter) const {
    if (m_clipped) {
        painter->save();
        painter->setClipRect(m_rect, Qt::IntersectClip);
    }
    m_layout.draw(painter, QPointF(m_rect.x(), m_rect.y() + m_top));
    if (m_clipped) {
        painter->restore();
    }
}

} // namespace tepali
