/*
 * Turns a ticket's kitchen orders into a list of buttons, one for each order, and keeps the order
 * whose button was pressed. Two free functions write the heading and the item line from the order
 * alone, so they can be used without the dialog. The constructor sorts its own copy of the orders
 * and builds the buttons from it; a press stores the order as the outcome and then accepts, while
 * cancelling leaves the outcome empty.
 */
#include "apps/tepali_pos/sale/kitchen_reprint_dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/button_row.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

constexpr int kItemLines = 2;

/// One order to choose: its title in bold over its lines in grey.
QPushButton* orderOption(const KitchenOrder& order) {
    const bool voided = order.isVoided();
    auto* option = new QPushButton;
    option->setObjectName(QStringLiteral("reimprimir-") + order.id());
    // Push buttons in a dialog are auto-default, so without this Enter could choose an order
    // nobody pointed at.
    option->setAutoDefault(false);
    option->setEnabled(!voided);
    option->setAccessibleName(kitchenOrderTitle(order));
    setStyleProperty(option, "look", QStringLiteral("option"));
    auto* column = new QVBoxLayout(option);
    column->setContentsMargins(Space::m + Space::xxs, Space::s + Space::xxs, Space::m + Space::xxs,
                               Space::s + Space::xxs);
    column->setSpacing(Space::xxs);
    TextStyle title = TepaliTheme::light().text(TextRole::titleMediumStrong);
    title.color = QColor::fromRgba(voided ? TepaliColors::kMuted : TepaliColors::kInk);
    QLabel* heading = PosDialog::label(kitchenOrderTitle(order), title, QStringLiteral("titulo-comanda"));
    // The labels cover the button, so they let the mouse through and the press reaches the button
    // itself.
    heading->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(heading);
    auto* items = new ElidedLabel(kitchenOrderItems(order), kItemLines);
    items->setObjectName(QStringLiteral("productos-comanda"));
    items->setAttribute(Qt::WA_TransparentForMouseEvents);
    TepaliTheme::setTextStyle(items, PosDialog::mutedText(TextRole::bodyMedium));
    column->addWidget(items);
    // A push button takes its size hint from its own text and icon, not from a layout put on it;
    // without this height the two texts would be cut off.
    option->setMinimumHeight(column->sizeHint().height());
    return option;
}

} // namespace

QString kitchenOrderTitle(const KitchenOrder& order) {
    QString kind = QStringLiteral("Primera comanda");
    // Voided is asked first, so an addition whose lines are all voided reads "Anulada" and not
    // "Adicional".
    if (order.isVoided()) {
        kind = QStringLiteral("Anulada");
    } else if (order.isAddition()) {
        kind = QStringLiteral("Adicional");
    }
    QString title =
        order.sentAt().toLocalTime().toString(QStringLiteral("HH:mm")) + QStringLiteral(" · ") + kind;
    if (order.sentByName() && !order.sentByName()->isEmpty()) {
        title += QStringLiteral(" · ") + *order.sentByName();
    }
    return title;
}

QString kitchenOrderItems(const KitchenOrder& order) {
    // A voided order has no active lines left, so its full list is shown instead of an empty text.
    const QList<KitchenItem> shown = order.isVoided() ? order.items() : order.activeItems();
    QStringList lines;
    for (const KitchenItem& item : shown) {
        lines.append(QString::number(item.quantity()) + QStringLiteral(" x ") + item.name());
    }
    return lines.join(QStringLiteral(", "));
}

KitchenReprintDialog::KitchenReprintDialog(QWidget* context, QList<KitchenOrder> orders)
    : PosDialog(context, {.maxWidth = kMaxWidth, .closesOnBarrier = true}) {
    // The sort is stable: orders sent at the same moment keep the order in which they were handed
    // over.
    std::stable_sort(orders.begin(), orders.end(),
                     [](const KitchenOrder& a, const KitchenOrder& b) { return a.sentAt() > b.sentAt(); });
    const TepaliTheme theme = TepaliTheme::light();
    column()->addWidget(label(QStringLiteral("Reimprimir comanda"), theme.text(TextRole::headlineSmall),
                              QStringLiteral("titulo-dialogo")));
    column()->addSpacing(Space::s);
    column()->addWidget(
        label(QStringLiteral("Sale otra vez en sus impresoras de comandas, con «REIMPRESIÓN» arriba."),
              mutedText(TextRole::bodyMedium)));
    column()->addSpacing(Space::l);
    for (const KitchenOrder& order : orders) {
        QPushButton* option = orderOption(order);
        // The order is captured by copy because the sorted list ends with the constructor. The
        // outcome is set before accept, so it is there when the dialog closes.
        connect(option, &QPushButton::clicked, this, [this, order] {
            m_outcome = order;
            accept();
        });
        column()->addWidget(option);
        column()->addSpacing(Space::s);
    }
    column()->addSpacing(Space::s);
    column()->addWidget(new ButtonRow({cancelButton()}));
}

} // namespace tepali
