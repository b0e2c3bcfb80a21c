/*
 * Draws the band that announces waiting QR orders and turns a tap on it into `openAsked`.
 * `setState` renews everything that varies in one go: both lines, the accessible texts, the cursor
 * and the button. The wording comes from two static functions that need no widget. A worker can
 * ask to open the orders through the button, which is hidden while nobody is signed in, or through
 * the band itself, which checks `m_signedIn`.
 */
#include "apps/tepali_pos/orders/qr/qr_banner.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/orders/parts/banner_parts.h"
#include "apps/tepali_pos/orders/parts/order_texts.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

QrBanner::QrBanner(QWidget* parent)
    : QWidget(parent)
    , m_title(bannerLine(QString(), TextRole::titleMediumHeavy, QStringLiteral("aviso-pedidos-qr-titulo")))
    , m_detail(bannerLine(QString(), TextRole::bodySemi, QStringLiteral("aviso-pedidos-qr-detalle")))
    , m_open(bannerButton(QStringLiteral("Ver pedido"), QStringLiteral("aviso-pedidos-qr-ver"), 96, true,
                          Tone::danger)) {
    setObjectName(QStringLiteral("aviso-pedidos-qr"));
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, this);
    row->setContentsMargins(Space::l, Space::s + Space::xxs, Space::l, Space::s + Space::xxs);
    row->setSpacing(Space::m);
    auto* text = new QHBoxLayout;
    text->setSpacing(Space::m);
    text->addWidget(new IconView(TepaliIcon::ringingBell, 28, QColor::fromRgba(TepaliColors::kSurface)), 0,
                    Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(Space::xxs);
    lines->addWidget(m_title);
    lines->addWidget(m_detail);
    text->addLayout(lines, 1);
    row->addLayout(text, 1);
    // Matches the initial `m_signedIn` of false, until `setState` says that a worker is there.
    m_open->hide();
    connect(m_open, &QPushButton::clicked, this, &QrBanner::openAsked);
    auto* actions = new QHBoxLayout;
    // The stretch takes the spare width, which keeps the button at the right end of its row.
    actions->addStretch(1);
    actions->addWidget(m_open, 0, Qt::AlignVCenter);
    row->addLayout(actions);
    putActionsUnderNarrowText(this, row, actions);
}

// `orders` must hold at least one order, because `firstLine` reads the first without checking.
void QrBanner::setState(const QList<QrOrder>& orders, const std::optional<QString>& problem, bool signedIn) {
    m_signedIn = signedIn;
    const QString first = firstLine(orders);
    const QString second = secondLine(problem, signedIn);
    setAccessibleName(first);
    setAccessibleDescription(second);
    if (signedIn) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
    m_title->setText(first);
    m_detail->setText(second);
    m_open->setText(orders.size() == 1 ? QStringLiteral("Ver pedido") : QStringLiteral("Ver pedidos"));
    m_open->setVisible(signedIn);
}

// One order is described by its place, product count and total. Several are counted and named
// after the first one's table: three orders give "3 pedidos por QR por confirmar · ", that table,
// and " y 2 más".
QString QrBanner::firstLine(const QList<QrOrder>& orders) {
    const QrOrder& first = orders.first();
    if (orders.size() == 1) {
        return QStringLiteral("Pedido por QR · ") + first.place() + QStringLiteral(" · ") +
               productCount(first.itemCount()) + QStringLiteral(" · ") + first.total().format();
    }
    return QString::number(orders.size()) + QStringLiteral(" pedidos por QR por confirmar · ") +
           first.table() + QStringLiteral(" y ") + QString::number(orders.size() - 1) +
           QStringLiteral(" más");
}

QString QrBanner::secondLine(const std::optional<QString>& problem, bool signedIn) {
    // A problem outranks the sign-in hint, and an empty one counts as none. The sentence supplies
    // its own full stop: "Sin red" becomes "Sin red. Se podrán responder al volver la conexión."
    if (problem && !problem->isEmpty()) {
        return *problem + QStringLiteral(". Se podrán responder al volver la conexión.");
    }
    return signedIn ? QStringLiteral("Suena hasta que alguien lo acepte o lo rechace.")
                    : QStringLiteral("Ingresa tu PIN para responder.");
}

void QrBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Qt paints a parent before its children, so the fill lies behind the icon, the lines and the
    // button.
    painter.fillRect(rect(), QColor::fromRgba(TepaliColors::kDanger));
}

void QrBanner::mouseReleaseEvent(QMouseEvent* event) {
    // The release must still be inside the band, so dragging off it before letting go cancels the
    // tap. The button handles its own left clicks, which therefore do not ask twice.
    if (m_signedIn && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT openAsked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace tepali
