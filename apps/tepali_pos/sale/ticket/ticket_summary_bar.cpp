/*
 * Paints the whole ticket bar by hand as one button, with the count, total, arrow and texts drawn
 * in paintEvent rather than held in child labels. A new ticket goes through setTicket, which
 * stores it, lets updateTexts renew the spoken name and the badge's pop, and asks for a repaint.
 * The pop animation only changes m_badgeScale and repaints, so the badge's size at any moment
 * comes from that one field. The single child widget paints nothing of its own and marks where the
 * badge is.
 */
#include "apps/tepali_pos/sale/ticket/ticket_summary_bar.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "apps/tepali_pos/sale/ticket/ticket_panel.h"
#include "tepali_ui/theme/pos_style.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/brand_gradient.h"
#include "tepali_ui/widgets/soft_shadow.h"
#include "tepali_ui/widgets/placed_by_hand.h"

namespace tepali {

namespace {

constexpr int kBarMargin = 12;
constexpr int kBadgeSide = 38;
constexpr qreal kBarRadius = 20;
constexpr std::chrono::milliseconds kPop{240};

} // namespace

TicketSummaryBar::TicketSummaryBar(Ticket ticket, std::optional<QString> tablesLabel, QWidget* parent)
    : QAbstractButton(parent)
    , m_ticket(std::move(ticket))
    , m_tablesLabel(std::move(tablesLabel))
    , m_badge(new QWidget(this))
    , m_pop(new QVariantAnimation(this)) {
    // It places each of its children itself.
    setLaysOutChildren(this);
    setObjectName(QStringLiteral("ver-ticket"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The badge widget lies over the button, so it lets clicks through for a tap there to reach
    // the button as well.
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pop->setStartValue(1.25);
    m_pop->setEndValue(1.0);
    // OutBack runs past its end value, so the badge dips slightly below full size before it
    // settles at 1.
    m_pop->setEasingCurve(QEasingCurve::OutBack);
    connect(m_pop, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_badgeScale = value.toReal();
        update();
    });
    updateTexts();
}

void TicketSummaryBar::setTicket(const Ticket& ticket, const std::optional<QString>& tablesLabel) {
    m_ticket = ticket;
    m_tablesLabel = tablesLabel;
    updateTexts();
    update();
}

QString TicketSummaryBar::countLine() const {
    QString line = TicketPanel::productCountText(m_ticket.itemCount());
    if (m_tablesLabel) {
        line += QStringLiteral(" · ") + *m_tablesLabel;
    }
    return line;
}

void TicketSummaryBar::updateTexts() {
    const int count = m_ticket.itemCount();
    // m_count starts at -1, so even an empty ticket counts as a change the first time and gives
    // the badge its name. A later ticket with the same count, but other products or another total,
    // does not pop.
    if (count != m_count) {
        m_count = count;
        m_badge->setObjectName(QStringLiteral("cantidad-") + QString::number(count));
        const std::chrono::milliseconds pop = PosStyle::motion(kPop);
        m_pop->stop();
        if (pop.count() > 0) {
            m_pop->setDuration(static_cast<int>(pop.count()));
            m_pop->start();
        } else {
            // Without motion no tick will arrive to bring the scale back, for instance when a
            // running pop was just stopped halfway.
            m_badgeScale = 1;
        }
    }
    // The texts are only painted, so assistive technology gets them from this one name: the count,
    // the total and, when set, the tables.
    QString spoken = QStringLiteral("Ver ticket: ") + TicketPanel::productCountText(count) +
                     QStringLiteral(", ") + m_ticket.total().format();
    if (m_tablesLabel) {
        spoken += QStringLiteral(", ") + *m_tablesLabel;
    }
    setAccessibleName(spoken);
}

QSize TicketSummaryBar::sizeHint() const {
    return {360, kHeight + 2 * kBarMargin};
}

QSize TicketSummaryBar::minimumSizeHint() const {
    return {160, kHeight + 2 * kBarMargin};
}

void TicketSummaryBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The bar sits 4 px above centre, leaving more room for the shadow below. In a 360 x 88 widget
    // it spans x 12 to 348 and y 8 to 72, which is kHeight tall.
    const QRectF bar = QRectF(rect()).adjusted(kBarMargin, kBarMargin - 4, -kBarMargin, -kBarMargin - 4);
    paintSoftShadow(painter, bar, kBarRadius, 40, 4, 12);
    QPainterPath shape;
    shape.addRoundedRect(bar, kBarRadius, kBarRadius);
    painter.fillPath(shape, brandGradient(bar));
    if (isDown()) {
        painter.fillPath(shape, TepaliColors::shadow(30));
    }

    const QRectF badge(bar.left() + 14, bar.center().y() - kBadgeSide / 2.0, kBadgeSide, kBadgeSide);
    painter.save();
    // Moving the origin to the badge's centre and back makes it scale in place; otherwise it would
    // drift away from the widget's top left corner as it grows.
    painter.translate(badge.center());
    painter.scale(m_badgeScale, m_badgeScale);
    painter.translate(-badge.center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(TepaliColors::kSurface));
    painter.drawRoundedRect(badge, Radius::m, Radius::m);
    painter.setPen(QColor::fromRgba(TepaliColors::kBrandPurple));
    painter.setFont(textFont(TextRole::titleMediumHeavy));
    painter.drawText(badge, Qt::AlignCenter, QString::number(m_ticket.itemCount()));
    painter.restore();
    // Keeps the marker widget on the unscaled badge, following each change of the bar's size.
    m_badge->setGeometry(badge.toRect());

    const QString total = m_ticket.total().format();
    const QFont amountFont = textFont(TextRole::ticketBarTotal);
    const int totalWidth = QFontMetrics(amountFont).horizontalAdvance(total);
    const qreal arrowLeft = bar.right() - 14 - 16;
    // The right side is laid out first, from the edge inwards, because the total is never elided.
    // At a width of 360, arrowLeft is 318 and the total ends at 310.
    const QRectF totalBox(arrowLeft - 8 - totalWidth, bar.top(), totalWidth, bar.height());
    painter.setPen(QColor::fromRgba(TepaliColors::kSurface));
    painter.setFont(amountFont);
    painter.drawText(totalBox, Qt::AlignVCenter | Qt::AlignRight, total);
    painter.setPen(
        QPen(QColor::fromRgba(TepaliColors::kSurface), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF tip(arrowLeft + 8, bar.center().y() - 6);
    painter.drawLine(tip, QPointF(arrowLeft + 8, bar.center().y() + 6));
    painter.drawLine(tip, tip + QPointF(-5, 5));
    painter.drawLine(tip, tip + QPointF(5, 5));

    const qreal textLeft = badge.right() + 12;
    // The texts get what is left between the badge and the total. At a width of 360 with a total
    // 80 px wide that is 230 - 10 - 76 = 144; in a narrow bar the difference can turn negative, so
    // it stops at 0.
    const qreal textWidth = std::max(0.0, totalBox.left() - 10 - textLeft);
    const QFont titleFont = textFont(TextRole::bodyStrong);
    painter.setFont(titleFont);
    painter.drawText(QRectF(textLeft, bar.top() + 10, textWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(titleFont).elidedText(QStringLiteral("Ver ticket"), Qt::ElideRight,
                                                        static_cast<int>(textWidth)));
    const QFont smallFont = textFont(TextRole::bodySmall);
    painter.setFont(smallFont);
    painter.setPen(QColor::fromRgba(TepaliColors::kOnGradientMuted));
    painter.drawText(
        QRectF(textLeft, bar.bottom() - 30, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(smallFont).elidedText(countLine(), Qt::ElideRight, static_cast<int>(textWidth)));
}

} // namespace tepali
