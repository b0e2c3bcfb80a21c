/*
 * Lists the payments already taken and sums them up in a line of what is paid and what is left.
 * `PaymentLines` keeps a widget for each position in the draft's list and refills them all on each
 * `showDraft`; a line therefore belongs to a position, not to a payment. Asking to remove one only
 * sends its index out, and the list shortens when the changed draft is shown.
 */
#include "apps/tepali_pos/checkout/parts/payment_lines.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "apps/tepali_pos/checkout/parts/close_button.h"
#include "apps/tepali_pos/checkout/parts/kept_rows.h"
#include "apps/tepali_pos/checkout/parts/shown_part.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

PaymentLine::PaymentLine(QWidget* parent)
    : CheckoutBox(TepaliColors::kSurface, TepaliColors::kHairline, 1, Radius::m, parent)
    , m_title(tepali::label(QString(), TextRole::lineStrong))
    , m_change(tepali::label(QString(), TextRole::noteMedium, Tone::muted))
    , m_alert(tepali::label(QString(), TextRole::noteStrong, Tone::success))
    , m_remove(closeIconButton(QStringLiteral("Quitar pago"), [this] { Q_EMIT removeAsked(); })) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Space::m + Space::xxs, Space::s, Space::xs + Space::xxs, Space::s);
    auto* column = new QVBoxLayout;
    column->setSpacing(Space::xxs);
    column->addWidget(m_title);
    column->addWidget(m_change);
    column->addWidget(m_alert);
    row->addLayout(column, 1);
    row->addWidget(m_remove);
}

// Sets everything that depends on the payment, keys included, because a line is reused. When the
// second of three payments goes, the last widget is dropped and the second one now shows the
// former third payment, still as "pago-2".
void PaymentLine::showPayment(const TakenPayment& taken, qsizetype number) {
    const Payment& payment = taken.payment;
    const QString counted = QString::number(number);
    setObjectName(QStringLiteral("pago-") + counted);
    m_remove->setObjectName(QStringLiteral("quitar-pago-") + counted);
    m_title->setText(payment.method().name() + QStringLiteral(" · ") + payment.amount().format());
    // `received()` may be empty and is tested first, which also makes the dereference below sound.
    // Cash paid exactly has no change and gets no second line.
    const bool change = payment.received() && payment.change() > Money::zero;
    if (change) {
        m_change->setText(QStringLiteral("Recibido ") + payment.received()->format() +
                          QStringLiteral(" · Vuelto ") + payment.change().format());
    }
    showPart(m_change, change);
    if (const std::optional<PaymentAlert>& alert = taken.alert) {
        // Joined from the pieces there are, so that a missing sender or code leaves no stray
        // separator: with only the code 123 it reads "Con alerta · código 123".
        QStringList parts{QStringLiteral("Con alerta")};
        if (alert->sender()) {
            parts << *alert->sender();
        }
        if (alert->code()) {
            parts << QStringLiteral("código ") + *alert->code();
        }
        m_alert->setText(parts.join(QStringLiteral(" · ")));
    }
    // Hiding the label is what clears it, since the text of an earlier alert stays in it.
    showPart(m_alert, taken.alert.has_value());
}

PaymentLines::PaymentLines(QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this)) {
    m_column->setContentsMargins(0, Space::s, 0, 0);
    m_column->setSpacing(Space::xs + Space::xxs);
}

void PaymentLines::showDraft(const PaymentDraft& draft) {
    const QList<TakenPayment>& taken = draft.taken();
    keepRows(m_lines, taken.size(), [this](qsizetype index) {
        auto* line = new PaymentLine;
        // The index can be fixed when the line is made because `keepRows` adds and drops at the
        // end only, so a line's position never changes.
        connect(line, &PaymentLine::removeAsked, this, [this, index] { Q_EMIT removeAsked(index); });
        m_column->addWidget(line);
        return line;
    });
    for (qsizetype i = 0; i < taken.size(); ++i) {
        // Positions count from 0, in the signal too, while the numbers in the keys count from 1.
        m_lines[i]->showPayment(taken[i], i + 1);
    }
}

PaidLine::PaidLine(QWidget* parent)
    : QLabel(parent) {
    // Keeps Qt from guessing whether the text is rich text; it is shown as written.
    setTextFormat(Qt::PlainText);
    setFont(textFont(TextRole::lineStrong));
    setTone(this, Tone::brand);
    setObjectName(QStringLiteral("pagado"));
    setContentsMargins(0, Space::xs + Space::xxs, 0, 0);
}

// Sets the text alone; `PaymentSection` decides whether its own line is on view.
void PaidLine::showDraft(const PaymentDraft& draft) {
    setText(QStringLiteral("Pagado ") + draft.paid().format() + QStringLiteral(" · Falta ") +
            draft.remaining().format());
}

} // namespace tepali
