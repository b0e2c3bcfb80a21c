/*
 * Lays out one waiting link order from top to bottom and turns its buttons into signals that carry
 * the order. The order, its unseen mark and the worker's permissions are fixed when the card is
 * built, so the content is laid out once. Later rows pass through `showRow`, which updates the
 * time, the status and the busy state, or refuses a row that needs a new card.
 */
#include "apps/tepali_pos/orders/link/delivery_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/button_row.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "apps/tepali_pos/orders/parts/order_card_parts.h"
#include "tepali_core/base/enum_table.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"

namespace tepali {

namespace {

QLabel* statusPill(const QString& text, bool highlighted) {
    // On one line: a wrapping label squeezed to its text would cut it.
    QLabel* pill = label(text, TextRole::noteStrong, highlighted ? Tone::brand : Tone::neutral,
                         QStringLiteral("estado-pedido"));
    setStyleProperty(pill, "orderStatus", true);
    return pill;
}

// A pickup needs no address, so it ends early. For a delivery the address may be missing, and the
// line then says the location comes by WhatsApp; a reference is shown with or without an address.
void addPlace(QVBoxLayout* column, const DeliveryOrder& order) {
    if (order.fulfillment() == DeliveryFulfillment::pickup) {
        column->addWidget(orderText(QStringLiteral("Recoge en el local"), TextRole::bodyMedium, false));
        return;
    }
    if (order.address()) {
        column->addWidget(orderText(QStringLiteral("Dirección: ") + *order.address(), TextRole::bodyMedium,
                                    false, QStringLiteral("direccion-pedido")));
    } else {
        column->addWidget(orderText(QStringLiteral("Delivery: la ubicación llega por WhatsApp"),
                                    TextRole::bodyMedium, false));
    }
    if (order.reference()) {
        column->addWidget(orderText(QStringLiteral("Ref.: ") + *order.reference(), TextRole::bodyMedium, true,
                                    QStringLiteral("referencia-pedido")));
    }
}

} // namespace

DeliveryCard::DeliveryCard(const LinkOrderRow& row, bool canAnswer, bool canCharge, QWidget* parent)
    : QWidget(parent)
    , m_order(row.order)
    , m_unseen(row.unseen)
    , m_canAnswer(canAnswer)
    , m_canCharge(canCharge) {
    const QString id = m_order.id();
    QVBoxLayout* column = orderCard(this, row.key(), m_unseen);
    m_ago = addOrderHeader(column, m_order.label(), row.ago);
    m_status = statusPill(row.status, m_unseen);
    column->addWidget(m_status, 0, Qt::AlignLeft);
    // Without a phone there is nothing to copy or write to, so the whole row is left out.
    if (!m_order.phone().isEmpty()) {
        auto* phoneRow = new QHBoxLayout;
        QLabel* phone = orderText(QStringLiteral("Cel. ") + m_order.phoneText(), TextRole::lineSemi, false,
                                  QStringLiteral("celular-pedido"));
        phone->setTextInteractionFlags(Qt::TextSelectableByMouse);
        phoneRow->addWidget(phone);
        // Enabled from the start and left alone by `setBusy`: copying, writing to the customer and
        // opening the map ask for no permission here and stay usable while a step runs.
        QPushButton* copy = action(QStringLiteral("Copiar"), QStringLiteral("copiar-celular-") + id,
                                   ButtonVariant::text, true, &DeliveryCard::copyAsked);
        copy->setToolTip(QStringLiteral("Copiar celular"));
        copy->setAccessibleName(QStringLiteral("Copiar celular"));
        phoneRow->addWidget(copy);
        phoneRow->addWidget(action(QStringLiteral("Escribir al cliente"),
                                   QStringLiteral("escribir-cliente-") + id, ButtonVariant::text, true,
                                   &DeliveryCard::chatAsked));
        phoneRow->addStretch(1);
        column->addLayout(phoneRow);
    }
    addPlace(column, m_order);
    // The dialog dereferences the location when `mapAsked` arrives, so this button must exist only
    // when there is one.
    if (m_order.location()) {
        column->addWidget(action(QStringLiteral("Ver la ubicación que compartió"),
                                 QStringLiteral("ver-ubicacion-") + id, ButtonVariant::text, true,
                                 &DeliveryCard::mapAsked),
                          0, Qt::AlignLeft);
    }
    addOrderLines(column, m_order.lines());
    if (m_order.note() && !m_order.note()->isEmpty()) {
        addCustomerNote(column, *m_order.note());
    }
    addOrderTotal(column,
                  m_order.fulfillment() == DeliveryFulfillment::delivery ? QStringLiteral("Total (sin envío)")
                                                                         : QStringLiteral("Total"),
                  m_order.total());
    if (m_order.payment()) {
        column->addWidget(orderText(QStringLiteral("Dice que paga con: ") + labelOf(*m_order.payment()),
                                    TextRole::bodyMedium, true, QStringLiteral("pago-pedido")));
    }
    QList<QAbstractButton*> buttons;
    // The step buttons start disabled, and the `setBusy` call at the end gives them their real
    // state. That call uses `m_reject` and `m_load`, so it must stay after both are set.
    m_reject = action(QStringLiteral("Descartar"), QStringLiteral("descartar-") + id, ButtonVariant::outlined,
                      false, &DeliveryCard::rejectAsked);
    buttons.append(m_reject);
    // On a card already seen `m_seen` stays null, which `setBusy` checks for.
    if (m_unseen) {
        m_seen = action(QStringLiteral("Visto"), QStringLiteral("visto-") + id, ButtonVariant::outlined,
                        false, &DeliveryCard::seenAsked);
        buttons.append(m_seen);
    }
    m_load = action(QStringLiteral("Cargar para cobrar"), QStringLiteral("cargar-") + id,
                    ButtonVariant::filled, false, &DeliveryCard::loadAsked);
    m_load->setAccessibleName(QStringLiteral("Cargar para cobrar"));
    buttons.append(m_load);
    column->addWidget(new ButtonRow(buttons));
    if (!m_canCharge) {
        column->addWidget(orderText(QStringLiteral("Para cobrarlo, pide a caja que lo cargue."),
                                    TextRole::bodyMedium, true, QStringLiteral("aviso-cobro")));
    }
    setBusy(row.busy);
}

// Compares before touching a label, so a refused row leaves the card as it was. For example, once
// a new order is marked seen, its row has `unseen` false while `m_unseen` is true: the answer is
// false, because the card still has the "Visto" button of a new order.
bool DeliveryCard::showRow(const LinkOrderRow& row) {
    if (row.order != m_order || row.unseen != m_unseen) {
        return false;
    }
    m_ago->setText(row.ago);
    m_status->setText(row.status);
    setBusy(row.busy);
    return true;
}

// `asked` is one of this class's signals, passed as a member pointer so that one lambda serves
// every button. It carries `m_order` as it was when the card was built.
QPushButton* DeliveryCard::action(const QString& text, const QString& key, ButtonVariant variant,
                                  bool enabled, void (DeliveryCard::*asked)(const DeliveryOrder&)) {
    QPushButton* button = PosDialog::button(text, key, variant);
    button->setMinimumHeight(variant == ButtonVariant::text ? 40 : 48);
    button->setEnabled(enabled);
    connect(button, &QPushButton::clicked, this, [this, asked] { Q_EMIT(this->*asked)(m_order); });
    return button;
}

// Permission and busy mark must both allow a step. A worker who may take orders but not charge
// them gets "Descartar" enabled and "Cargar para cobrar" disabled; while the order is busy both
// are disabled. The load button carries the busy look whichever step is running.
void DeliveryCard::setBusy(bool busy) {
    m_reject->setEnabled(!busy && m_canAnswer);
    if (m_seen) {
        m_seen->setEnabled(!busy && m_canAnswer);
    }
    m_load->setEnabled(!busy && m_canCharge);
    setButtonBusy(m_load, QStringLiteral("Cargar para cobrar"), busy);
}

} // namespace tepali
