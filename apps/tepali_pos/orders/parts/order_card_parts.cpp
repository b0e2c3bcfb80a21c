/*
 * Builds the parts of an order card and switches its buttons between text and progress ring. A
 * card starts with its column, and the add functions each append to the end of it, so the order of
 * the calls is the order on the card. Nothing is remembered here between calls: whether a button
 * is busy is read from the button itself.
 */
#include "apps/tepali_pos/orders/parts/order_card_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/progress_ring.h"
#include "tepali_ui/widgets/rounded_surface.h"

namespace tepali {

namespace {

/// A line's total.
QLabel* lineAmount(const QString& text) {
    return label(text, TextRole::orderLineAmount, Tone::neutral, {}, {.wrap = true});
}

} // namespace

QVBoxLayout* orderCard(QWidget* card, const QString& key, bool unseen) {
    card->setObjectName(key);
    // A plain widget paints the background and border of a style sheet only with this attribute
    // set.
    card->setAttribute(Qt::WA_StyledBackground);
    setStyleProperty(card, "orderCard", unseen ? QStringLiteral("unseen") : QStringLiteral("plain"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(Space::l, Space::m + Space::xxs, Space::l, Space::m + Space::xxs);
    column->setSpacing(Space::s);
    return column;
}

QLabel* orderText(const QString& text, TextRole role, bool muted, const QString& key) {
    return label(text, role, muted ? Tone::muted : Tone::neutral, key, {.wrap = true});
}

QLabel* addOrderHeader(QVBoxLayout* column, const QString& place, const QString& ago) {
    auto* header = new QHBoxLayout;
    header->addWidget(orderText(place, TextRole::figureMedium, false, QStringLiteral("lugar-pedido")), 1);
    QLabel* agoLabel = orderText(ago, TextRole::bodyMedium, true, QStringLiteral("hace-pedido"));
    header->addWidget(agoLabel, 0, Qt::AlignTop);
    column->addLayout(header);
    // The caller can set a new age on this label later without building the header again.
    return agoLabel;
}

void addOrderLines(QVBoxLayout* column, const QList<QrOrderLine>& lines) {
    for (const QrOrderLine& line : lines) {
        auto* row = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(orderText(QString::number(line.quantity()) + QStringLiteral(" × ") + line.name(),
                                   TextRole::titleMediumHeavy, false, QStringLiteral("linea-pedido")));
        const QString detail = line.detail();
        // A line without detail gets no second label, which would otherwise leave an empty row of
        // text under the name.
        if (!detail.isEmpty()) {
            texts->addWidget(
                orderText(detail, TextRole::bodyMedium, true, QStringLiteral("detalle-linea-pedido")));
        }
        row->addLayout(texts, 1);
        // The amount is for the whole line: 3 units at 12.50 show 37.50.
        QLabel* amount = lineAmount((line.unitTotal() * line.quantity()).format());
        row->addWidget(amount, 0, Qt::AlignTop);
        column->addLayout(row);
    }
}

void addCustomerNote(QVBoxLayout* column, const QString& note) {
    QLabel* box = orderText(QStringLiteral("Nota del cliente: ") + note, TextRole::bodyMedium, true,
                            QStringLiteral("nota-cliente"));
    setStyleProperty(box, "orderNote", true);
    column->addWidget(box);
}

void addOrderTotal(QVBoxLayout* column, const QString& label, Money total) {
    column->addWidget(new HairlineDivider);
    auto* row = new QHBoxLayout;
    row->addWidget(orderText(label, TextRole::titleMediumHeavy, false), 1);
    row->addWidget(
        orderText(total.format(), TextRole::titleMediumHeavy, false, QStringLiteral("total-pedido")));
    column->addLayout(row);
}

void setButtonBusy(QPushButton* button, const QString& text, bool busy, const QString& ringKey) {
    // The ring inside the button is the only record of the busy state.
    auto* ring = button->findChild<ProgressRing*>();
    // A call that repeats the current state ends here, so a different text passed with it is not
    // shown.
    if (busy == (ring != nullptr)) {
        return;
    }
    if (busy) {
        // The text is not kept anywhere, which is why the caller passes it again when the step
        // ends.
        button->setText(QString());
        ring = new ProgressRing(20, button);
        if (!ringKey.isEmpty()) {
            ring->setObjectName(ringKey);
        }
        auto* centre = new QHBoxLayout(button);
        centre->addWidget(ring, 0, Qt::AlignCenter);
        return;
    }
    // Deleting a layout leaves its widgets alone, so the ring is deleted separately. Both go at
    // once: a layout left behind would keep the next ring's layout from being installed, and a
    // ring left behind would still read as busy.
    delete button->layout();
    delete ring;
    button->setText(text);
}

} // namespace tepali
