/*
 * Shows the discounts as a column of buttons and answers the one tapped. pickDiscount builds the
 * dialog and waits for it; a tap stores the discount in m_chosen and then accepts, so a dialog
 * closed otherwise leaves the outcome empty.
 */
#include "apps/tepali_pos/checkout/discount_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

/// The dialog "Descuento": one option per discount; its outcome is the option tapped.
class DiscountDialog : public PosDialog {
public:
    DiscountDialog(QWidget* context, const QList<Discount>& discounts, Money total)
        : PosDialog(context, {.maxWidth = 420, .closesOnBarrier = true}) {
        setObjectName(QStringLiteral("dialogo-descuento"));
        setWindowTitle(QStringLiteral("Descuento"));
        column()->setSpacing(Space::s);
        column()->addWidget(tepali::label(QStringLiteral("Descuento"), TextRole::figureMedium));
        for (const Discount& discount : discounts) {
            column()->addWidget(option(discount, total));
        }
    }

    const std::optional<Discount>& outcome() const { return m_chosen; }

private:
    // The button has no text of its own: two labels in a layout inside it show the name and the
    // amount, so the accessible name is set by hand.
    QPushButton* option(const Discount& discount, Money total) {
        auto* option = new QPushButton;
        option->setObjectName(QStringLiteral("descuento-") + discount.id());
        option->setAutoDefault(false);
        option->setMinimumHeight(52);
        option->setAccessibleName(discount.name());
        auto* row = new QHBoxLayout(option);
        row->setContentsMargins(Space::l, 0, Space::l, 0);
        QLabel* name = tepali::label(discount.name(), TextRole::lineStrong);
        QLabel* amount = tepali::label(QStringLiteral("−") + discount.amountFor(total).format(),
                                       TextRole::lineStrong, Tone::success);
        // Without this the labels would take the mouse events meant for the button under them.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        amount->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(name, 1);
        row->addWidget(amount);
        // A push button sizes itself from its own text and ignores the layout inside it, so the
        // width the labels need is set here.
        option->setMinimumWidth(row->sizeHint().width() + 24);
        // The discount is captured by value, so the tap does not depend on the list the
        // constructor was given.
        connect(option, &QPushButton::clicked, this, [this, discount] {
            m_chosen = discount;
            accept();
        });
        return option;
    }

    std::optional<Discount> m_chosen;
};

} // namespace

QCoro::Task<std::optional<Discount>> pickDiscount(QWidget* context, QList<Discount> discounts, Money total) {
    auto* dialog = new DiscountDialog(context, discounts, total);
    auto picking = awaitDialog(dialog);
    co_return co_await std::move(picking);
}

} // namespace tepali
