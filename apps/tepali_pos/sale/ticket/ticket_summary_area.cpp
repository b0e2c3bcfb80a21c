/*
 * Swaps an empty box for the ticket bar and back as the ticket gains or loses content. setTicket
 * hands each ticket to the bar, but only a change between empty and filled flips m_showsBar, asks
 * the parent layout for a new height and starts the animation. Its ticks become m_progress, which
 * drives both the fade and the geometry set by place. The animation's end, or the branch that
 * skips it, drops the opacity effect and settles whether the bar stays visible.
 */
#include "apps/tepali_pos/sale/ticket/ticket_summary_area.h"

#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "apps/tepali_pos/sale/ticket/ticket_summary_bar.h"
#include "tepali_ui/theme/pos_style.h"
#include "tepali_ui/widgets/placed_by_hand.h"

namespace tepali {

namespace {

constexpr std::chrono::milliseconds kSwitch{240};

// 64 + 24 gives 88, the same as the bar's own sizeHint height; change one without the other and
// the bar is squeezed or gets spare room.
int barHeight() {
    return TicketSummaryBar::kHeight + 24;
}

} // namespace

TicketSummaryArea::TicketSummaryArea(QWidget* parent)
    : QWidget(parent)
    , m_empty(new QWidget(this))
    , m_barHolder(new QWidget(this))
    , m_bar(new TicketSummaryBar(Ticket(Ticket::Fields{}), std::nullopt))
    , m_switch(new QVariantAnimation(this)) {
    // It places each of its children itself.
    setLaysOutChildren(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_empty->setObjectName(QStringLiteral("sin-ticket"));
    m_barHolder->setObjectName(QStringLiteral("barra-ticket"));
    auto* holder = new QVBoxLayout(m_barHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(m_bar);
    m_barHolder->hide();
    connect(m_bar, &QAbstractButton::clicked, this, &TicketSummaryArea::openAsked);
    m_switch->setEasingCurve(QEasingCurve::OutCubic);
    m_switch->setStartValue(0.0);
    m_switch->setEndValue(1.0);
    connect(m_switch, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const qreal t = value.toReal();
        m_progress = m_showsBar ? t : 1 - t;
        if (m_fade != nullptr) {
            m_fade->setOpacity(m_progress);
        }
        place();
    });
    connect(m_switch, &QVariantAnimation::finished, this, [this] {
        m_progress = m_showsBar ? 1 : 0;
        // The widget owns its effect and deletes it here, so m_fade has to be cleared along with
        // it.
        m_barHolder->setGraphicsEffect(nullptr);
        m_fade = nullptr;
        m_barHolder->setVisible(m_showsBar);
        place();
    });
}

void TicketSummaryArea::setTicket(const Ticket& ticket, const std::optional<QString>& tablesLabel) {
    m_bar->setTicket(ticket, tablesLabel);
    const bool bar = !ticket.items().isEmpty() || !ticket.tableIds().isEmpty();
    if (bar == m_showsBar) {
        return;
    }
    m_showsBar = bar;
    updateGeometry();
    m_empty->setVisible(!bar);
    // Shown in both directions: a bar on its way out must stay visible while it fades, and is
    // hidden at the end.
    m_barHolder->show();
    const std::chrono::milliseconds duration = PosStyle::motion(kSwitch);
    m_switch->stop();
    // stop() does not emit finished, so this branch does the same settling by hand.
    if (duration.count() == 0 || !isVisible()) {
        m_progress = bar ? 1 : 0;
        m_barHolder->setGraphicsEffect(nullptr);
        m_fade = nullptr;
        m_barHolder->setVisible(bar);
        place();
        return;
    }
    if (m_fade == nullptr) {
        m_fade = new QGraphicsOpacityEffect;
        m_barHolder->setGraphicsEffect(m_fade);
    }
    m_switch->setDuration(static_cast<int>(duration.count()));
    m_switch->start();
}

// No room is kept for the bar while the ticket is empty: a phone cannot spare a band of nothing
// over its navigation, and the grid shows more of the carta there.
QSize TicketSummaryArea::sizeHint() const {
    return {360, m_showsBar ? barHeight() : 0};
}

QSize TicketSummaryArea::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void TicketSummaryArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void TicketSummaryArea::place() {
    m_empty->setGeometry(0, 0, width(), height());
    // Anchored at the bottom: the bar slides up from 0.6 of its height below its resting place.
    const int slide = qRound(barHeight() * 0.6 * (1 - m_progress));
    // With a bar height of 88 the offset is qRound(52.8) = 53 at progress 0, 26 at 0.5 and 0 at 1.
    m_barHolder->setGeometry(0, height() - barHeight() + slide, width(), barHeight());
}

} // namespace tepali
