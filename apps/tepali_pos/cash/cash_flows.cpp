/*
 * Runs the cash flows as coroutines: each awaits its dialogs, then the change in the data layer,
 * and tells the result in a message. The context widget can go away during any wait, so the flows
 * test it again before they show more on it. Failures are caught and turned into a message instead
 * of reaching the caller. Opening also reports whether cash ended up open, which the check made
 * before a sale passes on. Closing goes through count, signature and close in that order, then
 * offers a print where receipts can be printed.
 */
#include "apps/tepali_pos/cash/cash_flows.h"

#include <exception>
#include <optional>
#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/cash/cash_report_view.h"
#include "apps/tepali_pos/common/button_row.h"
#include "apps/tepali_pos/cash/cash_amount_dialog.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "apps/tepali_pos/cash/signature_dialog.h"
#include "apps/tepali_pos/common/pos_message.h"
#include "tepali_core/base/errors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

// The pointer turns null when the widget is destroyed. A widget that lives but is hidden counts as
// gone too, so no message appears over another page.
bool shown(const QPointer<QWidget>& context) {
    return context && context->isVisible();
}

/// One button of an alert and what it answers.
struct AlertChoice {
    QString label;
    QString key;
    ButtonVariant variant;
    bool answer;
};

/// A short alert: an optional icon, a title, a text and its buttons; it answers the pressed
/// button's value, nothing when dismissed. Enter presses the filled button, the main one.
class CashAlert : public PosDialog {
public:
    CashAlert(QWidget* context, QWidget* icon, const QString& title, const QString& text,
              const QList<AlertChoice>& choices)
        : PosDialog(context, PosDialogOptions{}) {
        setObjectName(QStringLiteral("alerta-caja"));
        auto* heading = new QHBoxLayout;
        heading->setSpacing(Space::m);
        // The icon may be null, and the title then takes the whole row.
        if (icon) {
            heading->addWidget(icon);
        }
        heading->addWidget(tepali::label(title, TextRole::titleLarge, Tone::neutral,
                                         QStringLiteral("titulo-alerta"), {.wrap = true}),
                           1);
        column()->addLayout(heading);
        column()->addSpacing(Space::s + Space::xxs);
        column()->addWidget(tepali::label(text, TextRole::bodyMedium, Tone::muted,
                                          QStringLiteral("texto-alerta"), {.wrap = true}));
        column()->addSpacing(Space::l + Space::xs);
        QList<QAbstractButton*> buttons;
        for (const AlertChoice& choice : choices) {
            QPushButton* pressed = button(choice.label, choice.key, choice.variant);
            // The answer is captured by value because `choices` is only a reference to the
            // caller's list, which need not outlive the constructor.
            connect(pressed, &QPushButton::clicked, this, [this, answer = choice.answer] {
                // Stored before accept(), which ends the dialog, so that whoever awaits it finds
                // the value in place.
                m_outcome = answer;
                accept();
            });
            if (choice.variant == ButtonVariant::filled) {
                confirmOnEnter(pressed);
            }
            buttons.append(pressed);
        }
        column()->addWidget(new ButtonRow(buttons));
        focusOnOpen(this);
    }

    const std::optional<bool>& outcome() const { return m_outcome; }

private:
    // Stays empty until a button is pressed, which keeps a dismissal apart from a button that
    // answers false.
    std::optional<bool> m_outcome;
};

// In hundredths: S/ 10, S/ 20, S/ 50 and S/ 100, shared by both kinds of movement.
const QList<Money> kMovementAmounts{Money(1000), Money(2000), Money(5000), Money(10000)};

CashAmountFields openingFields() {
    CashAmountFields fields;
    fields.title = QStringLiteral("Abrir caja");
    fields.amountLabel = QStringLiteral("Efectivo inicial");
    fields.confirmLabel = QStringLiteral("Abrir caja");
    fields.message = QStringLiteral("¿Con cuánto efectivo empieza la caja? Es el fondo para dar vuelto.");
    fields.quickAmounts = {Money(5000), Money(10000), Money(20000), Money(30000)};
    // A session may start with an empty drawer.
    fields.allowZero = true;
    fields.icon = TepaliIcon::pointOfSale;
    return fields;
}

// Setting `reasons` makes the dialog ask for one, so a movement's answer names its reason.
// Whatever is not cashIn gets the fields of a withdrawal.
CashAmountFields movementFields(CashMovementKind kind) {
    if (kind == CashMovementKind::cashIn) {
        CashAmountFields fields;
        fields.title = QStringLiteral("Entrada de efectivo");
        fields.amountLabel = QStringLiteral("Monto");
        fields.confirmLabel = QStringLiteral("Registrar entrada");
        fields.message = QStringLiteral("Dinero que entra a la caja sin ser una venta.");
        fields.quickAmounts = kMovementAmounts;
        fields.reasons =
            QStringList{QStringLiteral("Reposición de sencillo"), QStringLiteral("Aporte del dueño")};
        fields.icon = TepaliIcon::arrowIn;
        fields.color = QColor::fromRgba(colorsOf(Tone::success).accent);
        return fields;
    }
    CashAmountFields fields;
    fields.title = QStringLiteral("Salida de efectivo");
    fields.amountLabel = QStringLiteral("Monto");
    fields.confirmLabel = QStringLiteral("Registrar salida");
    fields.message = QStringLiteral("Dinero que sale de la caja sin ser una devolución.");
    fields.quickAmounts = kMovementAmounts;
    fields.reasons = QStringList{QStringLiteral("Compra de insumos"), QStringLiteral("Pago a proveedor"),
                                 QStringLiteral("Pago a repartidor")};
    fields.icon = TepaliIcon::arrowOut;
    fields.color = QColor::fromRgba(colorsOf(Tone::danger).accent);
    return fields;
}

CashAmountFields closeFields(Money expected, int openTickets) {
    CashAmountFields fields;
    fields.title = QStringLiteral("Cerrar caja");
    fields.amountLabel = QStringLiteral("Efectivo contado");
    fields.confirmLabel = QStringLiteral("Cerrar caja");
    fields.message = QStringLiteral("Cuenta el efectivo de la caja y márcalo aquí.");
    // Gives the dialog the sum against which it tells the difference while the person types. Zero
    // is allowed because the drawer can turn out empty.
    fields.expectedCash = expected;
    fields.allowZero = true;
    fields.note = closeNote(openTickets);
    fields.icon = TepaliIcon::lock;
    return fields;
}

/// Asks whether to print the close just made, and prints it on a yes.
QCoro::Task<> offerPrint(QWidget* context, PosData& data, PosWorker worker, CashReport report) {
    // The worker and the report are held by value in the coroutine's frame and so survive the
    // waits; `data` is a reference and must outlive the flow.
    const QPointer<QWidget> alive(context);
    auto asked = awaitDialog(new CashAlert(
        context, new IconView(TepaliIcon::print, 28, QColor::fromRgba(TepaliColors::kBrandPurple)),
        QStringLiteral("¿Imprimir el cierre?"),
        QStringLiteral("Sale el cierre de caja con el resumen, las entradas y salidas y tu firma."),
        {{QStringLiteral("No"), QStringLiteral("no-imprimir-cierre"), ButtonVariant::text, false},
         {QStringLiteral("Imprimir"), QStringLiteral("imprimir-cierre"), ButtonVariant::filled, true}}));
    const std::optional<bool> print = co_await std::move(asked);
    // `print != true` covers both the "No" button, which answers false, and a dismissal, which
    // answers nothing.
    if (print != true || !shown(alive)) {
        co_return;
    }
    auto printing = printCashReportFrom(alive, data.printers(), std::move(report), std::move(worker));
    co_await std::move(printing);
}

} // namespace

// The sentence about corrections is always there; the open tables come before it only when there
// are some. With 3 tickets the note begins "Quedan 3 mesas abiertas", with 1 it uses the singular,
// and with 0 that part stays empty. The space that ends each first part separates the two.
QString closeNote(int openTickets) {
    QString note;
    if (openTickets == 1) {
        note = QStringLiteral("Queda 1 mesa abierta: pasa a la siguiente sesión. ");
    } else if (openTickets >= 2) {
        note = QStringLiteral("Quedan ") + QString::number(openTickets) +
               QStringLiteral(" mesas abiertas: pasan a la siguiente sesión. ");
    }
    return note + QStringLiteral(
                      "Una caja cerrada no se reabre: las correcciones van como movimiento en la siguiente.");
}

QCoro::Task<bool> ensureCashOpen(QWidget* context, PosData& data, PosWorker worker) {
    // The reference into the data layer is read before the first wait and not used after it.
    const std::optional<CashSession>& session = data.cash().cashSession();
    if (session && session->isOpen()) {
        co_return true;
    }
    // A worker with the permission can open the cash on the spot, and the sale goes on if that
    // succeeds. Anyone else only gets the alert.
    if (worker.can(Permission::cashOpen)) {
        auto opening = openCashWithDialog(context, data, std::move(worker));
        co_return co_await std::move(opening);
    }
    auto alerted = awaitDialog(new CashAlert(
        context, nullptr, QStringLiteral("La caja está cerrada"),
        QStringLiteral(
            "Para vender, primero hay que abrir la caja. Pide a la cajera o al administrador que la abra."),
        {{QStringLiteral("Entendido"), QStringLiteral("entendido"), ButtonVariant::filled, true}}));
    // The alert's answer is ignored: pressed or dismissed, the cash is still closed.
    co_await std::move(alerted);
    co_return false;
}

QCoro::Task<bool> openCashWithDialog(QWidget* context, PosData& data, PosWorker worker) {
    const QPointer<QWidget> alive(context);
    auto asked = awaitDialog(new CashAmountDialog(context, openingFields()));
    const std::optional<CashAmountResult> result = co_await std::move(asked);
    // Nothing has been stored at this point, so stopping here leaves the cash as it was.
    if (!result || !shown(alive)) {
        co_return false;
    }
    std::exception_ptr failure;
    try {
        auto opening = data.cash().openCash(result->amount, std::move(worker));
        co_await std::move(opening);
    } catch (const CashAlreadyOpenException& open) {
        if (shown(alive)) {
            showPosMessage(alive, open.message());
        }
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    // The opening may have gone through although its page is gone. The caller still gets the true
    // result, only without a message.
    if (!shown(alive)) {
        co_return !failure;
    }
    if (failure) {
        showPosMessage(alive, describePosError(failure));
        co_return false;
    }
    showPosMessage(alive, QStringLiteral("Caja abierta con ") + result->amount.format());
    co_return true;
}

QCoro::Task<> moveCashWithDialog(QWidget* context, PosData& data, PosWorker worker, CashMovementKind kind) {
    const QPointer<QWidget> alive(context);
    auto asked = awaitDialog(new CashAmountDialog(context, movementFields(kind)));
    const std::optional<CashAmountResult> result = co_await std::move(asked);
    if (!result || !shown(alive)) {
        co_return;
    }
    std::exception_ptr failure;
    try {
        // A missing reason is passed on as an empty text.
        auto moving = data.cash().addCashMovement(result->amount, kind, result->reason.value_or(QString()),
                                                  std::move(worker));
        co_await std::move(moving);
    } catch (...) {
        failure = std::current_exception();
    }
    // With the page gone the flow ends in silence, whether the movement was stored or failed.
    if (!shown(alive)) {
        co_return;
    }
    if (failure) {
        showPosMessage(alive, describePosError(failure));
        co_return;
    }
    const QString done = kind == CashMovementKind::cashIn ? QStringLiteral("Entrada registrada: ")
                                                          : QStringLiteral("Salida registrada: ");
    showPosMessage(alive, done + result->amount.format());
}

QCoro::Task<> closeCashWithDialog(QWidget* context, PosData& data, PosWorker worker, CashSession session) {
    const QPointer<QWidget> alive(context);
    // Counted once, before the dialog opens; the note does not follow tickets that open or close
    // during the count.
    const int openTickets = int(data.tickets().openTickets().size());
    auto counting =
        awaitDialog(new CashAmountDialog(context, closeFields(session.expectedCash(), openTickets)));
    const std::optional<CashAmountResult> count = co_await std::move(counting);
    if (!count || !shown(alive)) {
        co_return;
    }
    // Signing comes after the count so that the signer sees the counted amount beside their name.
    auto signing = awaitDialog(new SignatureDialog(
        context, worker.name(), QStringLiteral("Efectivo contado: ") + count->amount.format()));
    const std::optional<CashSignature> signature = co_await std::move(signing);
    if (!shown(alive)) {
        co_return;
    }
    // Leaving without a signature drops the count and changes nothing, and the message says so,
    // since the person has already confirmed an amount.
    if (!signature) {
        showPosMessage(alive, QStringLiteral("La caja sigue abierta: para cerrarla hay que firmar"));
        co_return;
    }
    std::exception_ptr failure;
    try {
        // The worker is copied here, not moved, because the print offer below needs it again.
        auto closing = data.cash().closeCash(count->amount, signature, worker);
        const CashSession closed = co_await std::move(closing);
        // The cash is closed by now; leaving here skips only the message and the print offer.
        if (!shown(alive)) {
            co_return;
        }
        showPosMessage(alive, QStringLiteral("Caja cerrada · ") +
                                  CashReport::differenceLabel(closed.difference().value_or(Money(0))));
        if (data.printers().canPrintReceipts()) {
            // Awaited inside the try, so an exception from making the report or from the print
            // offer is shown like a failed close, after the message that the cash was closed.
            auto offering = offerPrint(alive, data, worker, data.cash().reportOf(closed));
            co_await std::move(offering);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && shown(alive)) {
        showPosMessage(alive, describePosError(failure));
    }
}

} // namespace tepali
