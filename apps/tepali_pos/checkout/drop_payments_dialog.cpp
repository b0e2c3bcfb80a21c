/*
 * Builds the Spanish question that lists the payments about to be dropped and says how to give
 * their money back, and asks it in a dialog. One pass over the payments names them and a second
 * one, in `whatToDo`, sorts them into cash and the rest; the amounts are made unbreakable last,
 * over the finished text. The dialog's outcome starts empty and turns true only on the confirming
 * button, so the coroutine reads an empty one as false.
 */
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

/// "A", "A y B", "A, B y C".
QString inWords(const QStringList& names) {
    // No names join to an empty string and a single name to itself, so the " y " below has a name
    // on both sides.
    if (names.size() < 2) {
        return names.join(QString());
    }
    return names.first(names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") + names.last();
}

/// What the cashier does with the money of `taken`.
QString whatToDo(const QList<Payment>& taken) {
    QList<Money> cash;
    QStringList others;
    qsizetype otherPayments = 0;
    for (const Payment& payment : taken) {
        if (payment.method().isCash()) {
            cash.append(payment.amount());
        } else {
            // Counts payments, not methods: Yape taken twice gives one name but a count of two,
            // hence "los pagos con Yape".
            ++otherPayments;
            if (!others.contains(payment.method().name())) {
                others.append(payment.method().name());
            }
        }
    }
    QString cashBack;
    // A lone cash amount already stands in the list before this sentence; only several are summed,
    // as 17.34 and 17.33 into S/ 34.67.
    if (cash.size() == 1) {
        cashBack = QStringLiteral("el efectivo al cliente");
    } else if (cash.size() > 1) {
        cashBack =
            QStringLiteral("al cliente ") + MoneySum::sum(cash).format() + QStringLiteral(" en efectivo");
    }
    QString othersBack;
    if (!others.isEmpty()) {
        othersBack =
            (otherPayments == 1 ? QStringLiteral("el pago con ") : QStringLiteral("los pagos con ")) +
            inWords(others) + QStringLiteral(" por el mismo medio");
    }
    // A `taken` that is not empty fills at least one of the two parts, and the joining word goes
    // in only when both are filled.
    const QString both = !cashBack.isEmpty() && !othersBack.isEmpty() ? QStringLiteral(" y ") : QString();
    return QStringLiteral("Devuelve ") + cashBack + both + othersBack + u'.';
}

/// The question itself; its outcome is true once the cashier confirms.
class DropPaymentsDialog : public PosDialog {
public:
    DropPaymentsDialog(QWidget* context, const QList<Payment>& taken, const QString& confirmWords)
        : PosDialog(context, {.maxWidth = 420, .closesOnBarrier = true}) {
        setObjectName(QStringLiteral("dialogo-borrar-pagos"));
        column()->addWidget(tepali::label(dropPaymentsQuestion(taken), TextRole::titleMediumStrong,
                                          Tone::neutral, QStringLiteral("pagos-a-borrar"), {.wrap = true}));
        column()->addSpacing(Space::l + Space::xs);
        QPushButton* cancel = cancelButton();
        QPushButton* drop = button(confirmWords, QStringLiteral("borrar-pagos"), ButtonVariant::filled);
        setTone(drop, Tone::danger);
        connect(drop, &QPushButton::clicked, this, [this] {
            // Set before `accept()`, so that the answer is in place by the time the dialog closes.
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

QString dropPaymentsQuestion(const QList<Payment>& taken) {
    QStringList named;
    for (const Payment& payment : taken) {
        named.append(payment.method().name() + u' ' + payment.amount().format());
    }
    const QString question = QStringLiteral("Se borrarán los pagos registrados: ") +
                             named.join(QStringLiteral(", ")) + QStringLiteral(". ") + whatToDo(taken);
    // An amount wraps whole: "S/" never ends a line with its figures on the next.
    return QString(question).replace(QStringLiteral("S/ "), QStringLiteral("S/\u00a0"));
}

QCoro::Task<bool> askDropPayments(QWidget* context, QList<Payment> taken, QString confirmWords) {
    auto* dialog = new DropPaymentsDialog(context, taken, confirmWords);
    auto asking = awaitDialog(dialog);
    const std::optional<bool> drops = co_await std::move(asking);
    co_return drops.value_or(false);
}

} // namespace tepali
