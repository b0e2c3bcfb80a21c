#pragma once

#include <optional>

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

#include "tepali_core/inbox/delivery_order.h"
#include "tepali_ui/theme/tepali_tone.h"

class QBoxLayout;
class QPushButton;

namespace tepali {

class ElidedLabel;

/// What the link-order banner shows.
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
    /// Says nothing until its first `setState`.
    explicit DeliveryBanner(QWidget* parent = nullptr);

    /// Shows `state`. While shown, the banner goes from the colour it paints now to that of `state`
    /// over the selection animations' duration; a hidden one takes it at once.
    void setState(const DeliveryBannerState& state);

    /// The colour painted now: red while some order is new, the brand's once all were seen, or a
    /// colour between them while it changes.
    QColor fill() const { return m_fill; }

    static QString firstLine(const DeliveryBannerState& state);
    /// None when every order was seen and the inbox has no problem.
    static std::optional<QString> secondLine(const DeliveryBannerState& state);

Q_SIGNALS:
    /// A signed-in worker tapped "Ver pedido" or the band.
    void openAsked();
    /// A signed-in worker tapped "Visto" for the single new order.
    void seenAsked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    /// Paints `tone` from now on, going there from the colour painted now when `fades`.
    void _turnTo(Tone tone, bool fades);

    bool m_signedIn = false;
    QColor m_tone;
    QColor m_fill;
    QBoxLayout* m_row;
    ElidedLabel* m_title;
    ElidedLabel* m_detail;
    QPushButton* m_seen;
    QPushButton* m_open;
    QPointer<QVariantAnimation> m_fade;
};

} // namespace tepali
