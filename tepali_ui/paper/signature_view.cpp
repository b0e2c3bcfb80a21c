/*
 * Scales stored strokes, flat lists of alternating x and y, from the 600 x 200 pad to the widget's
 * width, and redraws them from its members on each paint event.
 */
#include "tepali_ui/paper/signature_view.h"

#include <QPainter>
#include <QPainterPath>

namespace tepali {

namespace {

constexpr qreal kPadWidth = 600;
constexpr qreal kPadHeight = 200;

} // namespace

SignatureStrokesView::SignatureStrokesView(QList<QList<int>> strokes, QColor ink, qreal strokeWidth,
                                           QWidget* parent)
    : QWidget(parent)
    , m_strokes(std::move(strokes))
    , m_ink(std::move(ink))
    , m_strokeWidth(strokeWidth) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(QStringLiteral("Firma"));
}

void SignatureStrokesView::paintEvent(QPaintEvent*) {
    const qreal sx = width() / kPadWidth;
    // Uses the height the width calls for, not height(), so a taller box does not stretch the
    // signature: at 360 wide both scales are 0.6.
    const qreal sy = heightForWidth(width()) / kPadHeight;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_ink, m_strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (const QList<int>& stroke : m_strokes) {
        if (stroke.size() < 2) {
            continue;
        }
        const QPointF first(stroke[0] * sx, stroke[1] * sy);
        if (stroke.size() < 4) {
            // A single tap: a dot as wide as the stroke.
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_ink);
            painter.drawEllipse(first, m_strokeWidth / 2, m_strokeWidth / 2);
            continue;
        }
        QPainterPath line(first);
        // An unpaired last value is ignored: five values draw two points.
        for (qsizetype i = 2; i + 1 < stroke.size(); i += 2) {
            line.lineTo(stroke[i] * sx, stroke[i + 1] * sy);
        }
        painter.setPen(pen);
        // Clears the brush an earlier dot may have set, which would fill the path.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
    }
}

} // namespace tepali
