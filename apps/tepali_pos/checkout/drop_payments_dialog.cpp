#include "apps/tepali_pos/checkout/drop_payments_dialog.h"

#include <optional>

#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/button_row.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

/// The question itself; its outcome is true once the cashier confirms.
class DropPaymentsDialog : public PosDialog {
public:
    DropPaymentsDialog(QWidget* context, Money paid, const QString& confirmWords)
        : PosDialog(context, {.maxWidth = 420, .closesOnBarrier = true}) {
        setObjectName(QStringLiteral("dialogo-borrar-pagos"));
        column()->addWidget(tepali::label(
            QStringLiteral("Se borrarán los pagos registrados: ") + paid.format(),
            TextRole::titleMediumStrong, Tone::neutral, QStringLiteral("pagos-a-borrar"), {.wrap = true}));
        column()->addSpacing(Space::l + Space::xs);
        QPushButton* cancel = cancelButton();
        QPushButton* drop = button(confirmWords, QStringLiteral("borrar-pagos"), ButtonVariant::filled);
        setTone(drop, Tone::danger);
        connect(drop, &QPushButton::clicked, this, [this] {
            m_outcome = true;
            accept();
        });
        column()->addWidget(new ButtonRow({cancel, drop}));
        // Enter keeps the payments: a cashier used to Enter charging must not drop money with it.
        confirmOnEnter(cancel);
        focusOnOpen(this);
    }

    const std::optional<bool>& outcome() const { return m_outcome; }

private:
    std::optional<bool> m_outcome;
};

} // namespace

QCoro::Task<bool> askDropPayments(QWidget* context, Money paid, QString confirmWords) {
    auto* dialog = new DropPaymentsDialog(context, paid, confirmWords);
    auto asking = awaitDialog(dialog);
    const std::optional<bool> drops = co_await std::move(asking);
    co_return drops.value_or(false);
}

} // namespace tepali
