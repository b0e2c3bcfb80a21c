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

namespace tepali {

namespace {

/// The second line once every order was seen: white at 78 %.
constexpr QRgb kQuietWhite = 0xC7FFFFFF;

/// A delivery scooter: two wheels, the deck and the handlebar, in white.
class ScooterIcon : public QWidget {
public:
    ScooterIcon() { setFixedSize(28, 28); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawEllipse(QPointF(7, 20), 3.5, 3.5);
        painter.drawEllipse(QPointF(21, 20), 3.5, 3.5);
        painter.drawPolyline(QList<QPointF>{{7, 16}, {11, 12}, {17, 12}, {21, 20}});
        painter.drawLine(QPointF(17, 12), QPointF(19, 6));
        painter.drawLine(QPointF(16, 6), QPointF(22, 6));
        painter.drawRect(QRectF(4, 8, 7, 5));
    }
};

} // namespace

DeliveryBanner::DeliveryBanner(const DeliveryBannerState& state, std::function<void()> onOpen,
                               std::function<void()> onSeen, QWidget* parent)
    : QWidget(parent)
    , m_signedIn(state.signedIn)
    , m_tone(QColor::fromRgba(state.fresh.isEmpty() ? TepaliColors::kBrandPurple : TepaliColors::kDanger))
    , m_fill(m_tone)
    , m_onOpen(std::move(onOpen)) {
    setObjectName(QStringLiteral("aviso-pedidos-enlace"));
    setAccessibleName(firstLine(state));
    if (m_signedIn) {
        setCursor(Qt::PointingHandCursor);
    }
    const bool fresh = !state.fresh.isEmpty();
    auto* row = new QHBoxLayout(this);
    const int edge = fresh ? 12 : 8;
    row->setContentsMargins(16, edge, 16, edge);
    row->setSpacing(12);
    row->addWidget(new ScooterIcon, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(bannerLine(firstLine(state), 16, QFont::ExtraBold, Qt::white,
                                QStringLiteral("aviso-pedidos-enlace-titulo")));
    if (const std::optional<QString> second = secondLine(state)) {
        setAccessibleDescription(*second);
        lines->addWidget(bannerLine(*second, 14, QFont::DemiBold,
                                    fresh ? QColor(Qt::white) : QColor::fromRgba(kQuietWhite),
                                    QStringLiteral("aviso-pedidos-enlace-detalle")));
    }
    row->addLayout(lines, 1);
    if (m_signedIn && state.canAnswer && state.fresh.size() == 1) {
        QPushButton* seen = bannerButton(QStringLiteral("Visto"),
                                         QStringLiteral("aviso-pedidos-enlace-visto"), 80, false, m_tone);
        seen->setEnabled(!state.busy);
        connect(seen, &QPushButton::clicked, this, [onSeen] { onSeen(); });
        row->addWidget(seen, 0, Qt::AlignVCenter);
    }
    if (m_signedIn) {
        QPushButton* open = bannerButton(state.orders.size() == 1 ? QStringLiteral("Ver pedido")
                                                                  : QStringLiteral("Ver pedidos"),
                                         QStringLiteral("aviso-pedidos-enlace-ver"), 96, true, m_tone);
        connect(open, &QPushButton::clicked, this, [this] { m_onOpen(); });
        row->addWidget(open, 0, Qt::AlignVCenter);
    }
}

void DeliveryBanner::fadeFrom(const QColor& previous) {
    const int duration = static_cast<int>(PosStyle::motion().count());
    if (previous == m_tone || duration == 0) {
        return;
    }
    m_fill = previous;
    auto* fade = new QVariantAnimation(this);
    fade->setStartValue(previous);
    fade->setEndValue(m_tone);
    fade->setDuration(duration);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_fill = value.value<QColor>();
        update();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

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

void DeliveryBanner::mouseReleaseEvent(QMouseEvent* event) {
    if (m_signedIn && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_onOpen();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace tepali
