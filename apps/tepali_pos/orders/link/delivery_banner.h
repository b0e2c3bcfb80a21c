#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include "tepali_core/inbox/delivery_order.h"

namespace tepali {

/// What the link-order banner shows and what its controls do.
struct DeliveryBannerState {
    /// Every shown link order; never empty.
    QList<DeliveryOrder> orders;
    /// The shown orders nobody has seen, in the same order.
    QList<DeliveryOrder> fresh;
    std::optional<QString> problem;
    bool signedIn = false;
    /// The worker may take orders (false without a worker).
    bool canAnswer = false;
    /// The banner's "Visto" is under way.
    bool busy = false;
};

/// The band over every page while link orders wait ("aviso-pedidos-enlace"): red while some order
/// is new, in the brand colour once all were seen. For a signed-in worker it offers "Visto"
/// ("aviso-pedidos-enlace-visto") for a single new order and "Ver pedido" or "Ver pedidos"
/// ("aviso-pedidos-enlace-ver"); a tap on the band opens the orders too.
class DeliveryBanner : public QWidget {
    Q_OBJECT
public:
    DeliveryBanner(const DeliveryBannerState& state, std::function<void()> onOpen,
                   std::function<void()> onSeen, QWidget* parent = nullptr);

    /// The colour painted now: red while some order is new, the brand's once all were seen, or a
    /// colour between them while it changes.
    QColor fill() const { return m_fill; }
    /// Goes from `previous` (the fill of the banner this one replaces) to its own colour, over the
    /// selection animations' duration.
    void fadeFrom(const QColor& previous);

    static QString firstLine(const DeliveryBannerState& state);
    /// None when every order was seen and the inbox has no problem.
    static std::optional<QString> secondLine(const DeliveryBannerState& state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_signedIn;
    QColor m_tone;
    QColor m_fill;
    std::function<void()> m_onOpen;
};

} // namespace tepali
