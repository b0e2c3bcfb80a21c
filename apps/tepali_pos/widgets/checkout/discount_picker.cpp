/*
 * Offers the discounts as a column of buttons in a modal dialog and suspends the calling coroutine
 * until that dialog finishes. Each button shows a name and the amount the discount takes off
 * `total`. A shared optional carries the pick from the click handler back to the coroutine, which
 * returns it after scheduling the dialog's deletion.
 */
#include "apps/tepali_pos/widgets/checkout/discount_picker.h"

#include <memory>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

#include "apps/tepali_pos/widgets/checkout/checkout_parts.h"
#include "apps/tepali_pos/widgets/dialogs/pos_dialog.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

QCoro::Task<std::optional<Discount>> pickDiscount(QWidget* context, QList<Discount> discounts, Money total) {
    auto* dialog = new PosDialog(context, {.maxWidth = 420, .closesOnBarrier = true});
    dialog->setObjectName(QStringLiteral("dialogo-descuento"));
    dialog->setWindowTitle(QStringLiteral("Descuento"));
    QVBoxLayout* column = dialog->column();
    column->setSpacing(8);
    column->addWidget(checkoutLabel(QStringLiteral("Descuento"), 20, QFont::ExtraBold, TepaliColors::kInk));
    // Starts empty and is filled just by a click on an option, so closing the dialog in another
    // way answers nothing.
    auto chosen = std::make_shared<std::optional<Discount>>();
    for (const Discount& discount : discounts) {
        auto* option = new QPushButton;
        option->setObjectName(QStringLiteral("descuento-") + discount.id());
        // Buttons in a QDialog are auto-default otherwise, and Enter could then pick a discount.
        option->setAutoDefault(false);
        option->setMinimumHeight(52);
        option->setAccessibleName(discount.name());
        auto* row = new QHBoxLayout(option);
        row->setContentsMargins(16, 0, 16, 0);
        QLabel* name = checkoutLabel(discount.name(), 15, QFont::Bold, TepaliColors::kInk);
        QLabel* amount = checkoutLabel(QStringLiteral("−") + discount.amountFor(total).format(), 15,
                                       QFont::Bold, kCheckoutGreen);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        amount->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(name, 1);
        row->addWidget(amount);
        // The button's own size hint ignores the labels laid over it, so a row hint of 200 makes
        // the button at least 224 wide.
        option->setMinimumWidth(row->sizeHint().width() + 24);
        // The choice is stored before accept(), because accept() emits the signal that the
        // coroutine waits for.
        QObject::connect(option, &QPushButton::clicked, dialog, [dialog, chosen, discount] {
            *chosen = discount;
            dialog->accept();
        });
        column->addWidget(option);
    }
    dialog->open();
    auto finished = qCoro(dialog, &QDialog::finished);
    co_await finished;
    // The dialog goes only now: the signal's awaiter resumes through the event queue.
    dialog->deleteLater();
    co_return *chosen;
}

} // namespace tepali
