/*
 * Paints the band that announces waiting link orders and turns taps on it into signals for its
 * owner. Each `setState` derives the texts, cursor, margins, buttons and tone from one state
 * value, and keeps only what later events need: whether a worker is signed in, and the colours.
 * Painting fills the band with the current fill, which a running fade moves towards the tone.
 */
#include "apps/tepali_pos/orders/link/delivery_banner.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "apps/tepali_pos/orders/parts/banner_parts.h"
#include "tepali_ui/theme/pos_style.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

// Tone and fill start at the danger colour, the tone both buttons are built with. `_turnTo` relies
// on that match: it restyles `m_open` only when the new colour differs from `m_tone`.
DeliveryBanner::DeliveryBanner(QWidget* parent)
    : QWidget(parent)
    , m_tone(QColor::fromRgba(TepaliColors::kDanger))
    , m_fill(m_tone)
    , m_row(new QBoxLayout(QBoxLayout::LeftToRight, this))
    , m_title(
          bannerLine(QString(), TextRole::titleMediumHeavy, QStringLiteral("aviso-pedidos-enlace-titulo")))
    , m_detail(bannerLine(QString(), TextRole::bodySemi, QStringLiteral("aviso-pedidos-enlace-detalle")))
    , m_seen(bannerButton(QStringLiteral("Visto"), QStringLiteral("aviso-pedidos-enlace-visto"), 80, false,
                          Tone::danger))
    , m_open(bannerButton(QStringLiteral("Ver pedido"), QStringLiteral("aviso-pedidos-enlace-ver"), 96, true,
                          Tone::danger)) {
    setObjectName(QStringLiteral("aviso-pedidos-enlace"));
    m_row->setSpacing(Space::m);
    auto* text = new QHBoxLayout;
    text->setSpacing(Space::m);
    text->addWidget(new IconView(TepaliIcon::scooter, 28, QColor::fromRgba(TepaliColors::kSurface)), 0,
                    Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(Space::xxs);
    lines->addWidget(m_title);
    lines->addWidget(m_detail);
    text->addLayout(lines, 1);
    m_row->addLayout(text, 1);
    // Which buttons may show depends on the state, so both stay hidden until the first `setState`.
    m_seen->hide();
    m_open->hide();
    connect(m_seen, &QPushButton::clicked, this, &DeliveryBanner::seenAsked);
    connect(m_open, &QPushButton::clicked, this, &DeliveryBanner::openAsked);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(Space::m);
    actions->addStretch(1);
    actions->addWidget(m_seen, 0, Qt::AlignVCenter);
    actions->addWidget(m_open, 0, Qt::AlignVCenter);
    m_row->addLayout(actions);
    putActionsUnderNarrowText(this, m_row, actions);
}

void DeliveryBanner::setState(const DeliveryBannerState& state) {
    m_signedIn = state.signedIn;
    const bool fresh = !state.fresh.isEmpty();
    const QString first = firstLine(state);
    const std::optional<QString> second = secondLine(state);
    setAccessibleName(first);
    setAccessibleDescription(second.value_or(QString()));
    if (m_signedIn) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
    const int edge = fresh ? Space::m : Space::s;
    m_row->setContentsMargins(Space::l, edge, Space::l, edge);
    m_title->setText(first);
    m_detail->setText(second.value_or(QString()));
    // Once every order was seen, the second line steps back.
    setBannerLineColor(m_detail,
                       QColor::fromRgba(fresh ? TepaliColors::kSurface : TepaliColors::kOnGradientMuted));
    m_detail->setVisible(second.has_value());
    // "Visto" names no order, so it shows only while exactly one is new; with two, the tap would
    // not tell which was meant.
    m_seen->setVisible(m_signedIn && state.canAnswer && state.fresh.size() == 1);
    m_seen->setEnabled(!state.busy);
    m_open->setText(state.orders.size() == 1 ? QStringLiteral("Ver pedido") : QStringLiteral("Ver pedidos"));
    m_open->setVisible(m_signedIn);
    _turnTo(fresh ? Tone::danger : Tone::brand, !isHidden());
}

// Only `m_open` changes tone: "Visto" shows just while an order is new, when the band has the
// danger tone that button was built with.
void DeliveryBanner::_turnTo(Tone tone, bool fades) {
    if (const QColor colour = QColor::fromRgba(colorsOf(tone).accent); colour != m_tone) {
        m_tone = colour;
        setBannerButtonTone(m_open, tone);
    }
    // An older fade would go on writing `m_fill` against the new one. Deleting null does nothing,
    // and the QPointer turns null once a finished fade has deleted itself.
    delete m_fade;
    const int duration = static_cast<int>(PosStyle::motion().count());
    if (!fades || m_fill == m_tone || duration == 0) {
        m_fill = m_tone;
        update();
        return;
    }
    m_fade = new QVariantAnimation(this);
    // Starting from the painted colour, not the old tone, keeps an interrupted fade from jumping.
    m_fade->setStartValue(m_fill);
    m_fade->setEndValue(m_tone);
    m_fade->setDuration(duration);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_fill = value.value<QColor>();
        update();
    });
    m_fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Words the title by the number of new orders: one gives its number, customer and total; three
// give "3 pedidos nuevos por WhatsApp"; none, with two orders waiting, gives "Pedidos por enlace ·
// 2 por cobrar".
QString DeliveryBanner::firstLine(const DeliveryBannerState& state) {
    if (state.fresh.size() == 1) {
        const DeliveryOrder& order = state.fresh.first();
        return QStringLiteral("Pedido por WhatsApp · ") + order.number() + QStringLiteral(" · ") +
               order.customer() + QStringLiteral(" · ") + order.total().format();
    }
    if (!state.fresh.isEmpty()) {
        return QString::number(state.fresh.size()) + QStringLiteral(" pedidos nuevos por WhatsApp");
    }
    return QStringLiteral("Pedidos por enlace · ") + QString::number(state.orders.size()) +
           QStringLiteral(" por cobrar");
}

// A problem wins over the advice on new orders, since the orders have to wait for the connection.
// An empty problem text counts as none.
std::optional<QString> DeliveryBanner::secondLine(const DeliveryBannerState& state) {
    if (state.problem && !state.problem->isEmpty()) {
        return *state.problem + QStringLiteral(". Se podrán atender al volver la conexión.");
    }
    if (state.fresh.isEmpty()) {
        return std::nullopt;
    }
    return state.signedIn
               ? QStringLiteral("Revisa el WhatsApp del local. Suena hasta que alguien toque «Visto».")
               : QStringLiteral("Revisa el WhatsApp del local. Ingresa tu PIN para atenderlo.");
}

void DeliveryBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_fill);
}

// A release outside the band, after dragging off it, does not open the orders.
void DeliveryBanner::mouseReleaseEvent(QMouseEvent* event) {
    if (m_signedIn && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT openAsked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace tepali
