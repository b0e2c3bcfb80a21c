/*
 * Builds a card once from a row and keeps its own copy of the order. Afterwards only the time, the
 * destination and the state of the buttons change; a differing order is refused and needs another
 * card. The buttons emit the copy held here, so the worker answers the order as the card shows it.
 */
#include "apps/tepali_pos/orders/qr/qr_order_card.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/button_row.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "apps/tepali_pos/orders/parts/order_card_parts.h"

namespace tepali {

namespace {

QPushButton* qrCardButton(const QString& text, const QString& key, ButtonVariant variant) {
    QPushButton* button = PosDialog::button(text, key, variant);
    button->setMinimumHeight(48);
    // `setAnswerable` is what enables it, once the owner has checked the worker and any running
    // answer.
    button->setEnabled(false);
    return button;
}

} // namespace

QrOrderCard::QrOrderCard(const QrOrderRow& row, QWidget* parent)
    : QWidget(parent)
    , m_order(row.order) {
    QVBoxLayout* column = orderCard(this, row.key());
    m_ago = addOrderHeader(column, m_order.place(), row.ago);
    // A missing name and an empty one are treated alike, so no "A nombre de " appears with nothing
    // after it.
    if (m_order.customer() && !m_order.customer()->isEmpty()) {
        column->addWidget(orderText(QStringLiteral("A nombre de ") + *m_order.customer(),
                                    TextRole::bodyMedium, true, QStringLiteral("cliente-pedido")));
    }
    addOrderLines(column, m_order.lines());
    if (m_order.note() && !m_order.note()->isEmpty()) {
        addCustomerNote(column, *m_order.note());
    }
    addOrderTotal(column, QStringLiteral("Total"), m_order.total());
    m_destination = orderText(row.destination, TextRole::bodyMedium, true, QStringLiteral("destino-pedido"));
    column->addWidget(m_destination);
    m_reject = qrCardButton(QStringLiteral("Rechazar"), QStringLiteral("rechazar-") + m_order.id(),
                            ButtonVariant::outlined);
    connect(m_reject, &QPushButton::clicked, this, [this] { Q_EMIT rejectAsked(m_order); });
    m_accept = qrCardButton(QStringLiteral("Aceptar y enviar a cocina"),
                            QStringLiteral("aceptar-") + m_order.id(), ButtonVariant::filled);
    m_accept->setAccessibleName(QStringLiteral("Aceptar y enviar a cocina"));
    connect(m_accept, &QPushButton::clicked, this, [this] { Q_EMIT acceptAsked(m_order); });
    column->addWidget(new ButtonRow({m_reject, m_accept}));
}

bool QrOrderCard::showRow(const QrOrderRow& row) {
    // The name, lines, note and total are laid out in the constructor alone, so a differing order
    // cannot be shown by changing two labels. The check comes first, so a refused row leaves the
    // card untouched.
    if (row.order != m_order) {
        return false;
    }
    m_ago->setText(row.ago);
    m_destination->setText(row.destination);
    return true;
}

void QrOrderCard::setAnswerable(bool answerable) {
    m_reject->setEnabled(answerable);
    m_accept->setEnabled(answerable);
}

void QrOrderCard::setBusy(bool busy) {
    // Changes the accept button's look; blocking both buttons during an answer is left to
    // `setAnswerable`. The text repeats the constructor's and must be changed together with it.
    setButtonBusy(m_accept, QStringLiteral("Aceptar y enviar a cocina"), busy,
                  QStringLiteral("progreso-pedido-qr"));
}

} // namespace tepali
