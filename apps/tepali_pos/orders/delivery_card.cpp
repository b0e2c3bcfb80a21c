/*
 * Turns one link order into a card widget and words its status line. The card is a snapshot: the
 * inbox state and the worker's permissions are read once while it is built, so a later change
 * shows only on a newly built card. Helpers at the top make the buttons, the status pill and the
 * place lines, and `deliveryCard` stacks them in one column. Presses go out through the callbacks
 * in `DeliveryCardActions`; the code here changes neither the order nor the inbox.
 */
#include "apps/tepali_pos/orders/delivery_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/inbox/delivery_charges.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/common/button_row.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "apps/tepali_pos/orders/order_card_parts.h"
#include "apps/tepali_pos/orders/order_texts.h"
#include "tepali_core/base/enum_table.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/widgets/progress_ring.h"

namespace tepali {

namespace {

/// How long after a load another device is taken to be charging the order.
constexpr qint64 kChargingSeconds = 30 * 60;

// The callback is copied into the connection, so the caller's `DeliveryCardActions` may go away
// once the card is built. It must not be empty: a press on a button with an empty `std::function`
// throws `std::bad_function_call`.
QPushButton* action(const QString& text, const QString& key, ButtonVariant variant, bool enabled,
                    const std::function<void()>& onPressed) {
    QPushButton* button = PosDialog::button(text, key, variant);
    button->setMinimumHeight(variant == ButtonVariant::text ? 40 : 48);
    button->setEnabled(enabled);
    // The button is also the context object, so the connection ends when the button is destroyed.
    QObject::connect(button, &QPushButton::clicked, button, [onPressed] { onPressed(); });
    return button;
}

QLabel* statusPill(const QString& text, bool highlighted) {
    QLabel* pill = orderText(text, 13, QFont::Bold, false, QStringLiteral("estado-pedido"));
    const QColor fill = QColor::fromRgba(highlighted ? TepaliColors::kBrandTint : TepaliColors::kSoftFill);
    const QColor ink = QColor::fromRgba(highlighted ? TepaliColors::kBrandPurple : TepaliColors::kInk);
    // The colours enter the style sheet as `#rrggbb`, which drops any alpha they carry.
    pill->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; border-radius: 10px; "
                                       "padding: 4px 10px; }")
                            .arg(fill.name(QColor::HexRgb), ink.name(QColor::HexRgb)));
    // On one line: a wrapping label squeezed to its text would cut it.
    pill->setWordWrap(false);
    return pill;
}

// Pickup returns early, so an address or reference on such an order is not shown. For the rest,
// the address line gives way to a WhatsApp hint when there is none, while the reference is added
// in both cases.
void addPlace(QVBoxLayout* column, const DeliveryOrder& order) {
    if (order.fulfillment() == DeliveryFulfillment::pickup) {
        column->addWidget(orderText(QStringLiteral("Recoge en el local"), 14, QFont::Normal, false));
        return;
    }
    if (order.address()) {
        column->addWidget(orderText(QStringLiteral("Dirección: ") + *order.address(), 14, QFont::Normal,
                                    false, QStringLiteral("direccion-pedido")));
    } else {
        column->addWidget(
            orderText(QStringLiteral("Delivery: la ubicación llega por WhatsApp"), 14, QFont::Normal, false));
    }
    if (order.reference()) {
        column->addWidget(orderText(QStringLiteral("Ref.: ") + *order.reference(), 14, QFont::Normal, true,
                                    QStringLiteral("referencia-pedido")));
    }
}

} // namespace

// The first matching case wins, so the order of the checks is the priority: loaded here, then a
// recent load, then new, then seen. An order that is still unseen but was loaded a minute ago
// therefore reads as being charged, not as new.
QString deliveryStatus(const PosData& data, const DeliveryOrder& order) {
    if (data.inbox().deliveryCharges().deliveryLoadedHere(order)) {
        return QStringLiteral("Cargado en este equipo");
    }
    // The limit is 1800 seconds and is exclusive: loaded at 10:00:00, an order still counts as
    // being charged at 10:29:59 (1799) and no longer at 10:30:00 (1800). A load time ahead of this
    // clock gives a negative difference and counts as recent too.
    if (order.loadedAt() && order.loadedAt()->secsTo(data.clock()->now()) < kChargingSeconds) {
        QString text = QStringLiteral("Lo está cobrando ") +
                       order.loadedBy().value_or(QStringLiteral("Otro trabajador"));
        if (order.loadedDevice()) {
            text += QStringLiteral(" (") + *order.loadedDevice() + QStringLiteral(")");
        }
        return text;
    }
    if (data.inbox().deliveryUnseen(order)) {
        return QStringLiteral("Nuevo: revisa el WhatsApp");
    }
    return order.seenBy() ? QStringLiteral("Visto por ") + *order.seenBy() : QStringLiteral("Visto");
}

// The card is created without a parent, so the caller has to put it into a layout or otherwise
// take ownership. A missing permission disables buttons rather than hiding them.
QWidget* deliveryCard(const PosData& data, const PosWorker& worker, const DeliveryOrder& order,
                      const DeliveryCardActions& actions) {
    const bool busy = data.inbox().deliveryBusy(order);
    const bool unseen = data.inbox().deliveryUnseen(order);
    const bool canAnswer = worker.can(Permission::ordersCreate);
    const bool canCharge = worker.can(Permission::paymentsRegister);
    const QString id = order.id();

    auto* card = new QWidget;
    QVBoxLayout* column = orderCard(card, QStringLiteral("delivery-") + id, unseen ? 2 : 1,
                                    unseen ? TepaliColors::kBrandPurple : TepaliColors::kHairline);
    addOrderHeader(column, order.label(), deliveryOrderAgo(order.date(), data.clock()->now()));
    // The highlight follows the unseen mark alone, not the wording, so a pill about a load can be
    // highlighted as well.
    column->addWidget(statusPill(deliveryStatus(data, order), unseen), 0, Qt::AlignLeft);
    if (!order.phone().isEmpty()) {
        auto* phoneRow = new QHBoxLayout;
        QLabel* phone = orderText(QStringLiteral("Cel. ") + order.phoneText(), 15, QFont::DemiBold, false,
                                  QStringLiteral("celular-pedido"));
        phone->setTextInteractionFlags(Qt::TextSelectableByMouse);
        phoneRow->addWidget(phone);
        QPushButton* copy = action(QStringLiteral("Copiar"), QStringLiteral("copiar-celular-") + id,
                                   ButtonVariant::text, true, actions.onCopy);
        copy->setToolTip(QStringLiteral("Copiar celular"));
        copy->setAccessibleName(QStringLiteral("Copiar celular"));
        phoneRow->addWidget(copy);
        phoneRow->addWidget(action(QStringLiteral("Escribir al cliente"),
                                   QStringLiteral("escribir-cliente-") + id, ButtonVariant::text, true,
                                   actions.onChat));
        phoneRow->addStretch(1);
        column->addLayout(phoneRow);
    }
    addPlace(column, order);
    // The map button appears under the same condition by which the dialog fills `onMap`. The two
    // must stay in step, or a press would call an empty function.
    if (order.location()) {
        column->addWidget(action(QStringLiteral("Ver la ubicación que compartió"),
                                 QStringLiteral("ver-ubicacion-") + id, ButtonVariant::text, true,
                                 actions.onMap),
                          0, Qt::AlignLeft);
    }
    addOrderLines(column, order.lines());
    // A note that is present but empty is treated like no note.
    if (order.note() && !order.note()->isEmpty()) {
        addCustomerNote(column, *order.note());
    }
    addOrderTotal(column,
                  order.fulfillment() == DeliveryFulfillment::delivery ? QStringLiteral("Total (sin envío)")
                                                                       : QStringLiteral("Total"),
                  order.total());
    if (order.payment()) {
        column->addWidget(orderText(QStringLiteral("Dice que paga con: ") + labelOf(*order.payment()), 14,
                                    QFont::Normal, true, QStringLiteral("pago-pedido")));
    }
    QList<QAbstractButton*> buttons;
    // Answering the order needs `ordersCreate`, while charging it needs `paymentsRegister`, so a
    // worker may have one set of buttons enabled and not the other. The busy mark disables them
    // all.
    buttons.append(action(QStringLiteral("Descartar"), QStringLiteral("descartar-") + id,
                          ButtonVariant::outlined, !busy && canAnswer, actions.onReject));
    if (unseen) {
        buttons.append(action(QStringLiteral("Visto"), QStringLiteral("visto-") + id, ButtonVariant::outlined,
                              !busy && canAnswer, actions.onSeen));
    }
    // While busy the caption is left empty, because the progress ring takes its place inside the
    // button.
    QPushButton* load =
        action(busy ? QString() : QStringLiteral("Cargar para cobrar"), QStringLiteral("cargar-") + id,
               ButtonVariant::filled, !busy && canCharge, actions.onLoad);
    // Set in both states, so that assistive tools can still name the button when it has no
    // caption.
    load->setAccessibleName(QStringLiteral("Cargar para cobrar"));
    if (busy) {
        // The layout is installed on the button itself, which makes the ring its child. The
        // minimum width keeps the button from shrinking now that it has no text to size it.
        auto* centre = new QHBoxLayout(load);
        centre->addWidget(new ProgressRing(20), 0, Qt::AlignCenter);
        load->setMinimumWidth(120);
    }
    buttons.append(load);
    column->addWidget(new ButtonRow(buttons));
    if (!canCharge) {
        column->addWidget(orderText(QStringLiteral("Para cobrarlo, pide a caja que lo cargue."), 14,
                                    QFont::Normal, true, QStringLiteral("aviso-cobro")));
    }
    return card;
}

} // namespace tepali
