/*
 * Prepares payment sheets for tests and opens them with scripted alerts, fixed clocks and canned
 * answers in place of real services. A test normally calls sheetFor, adjusts the returned sheet,
 * passes it to open and then reads the controls or the kept answer. The script is shared between
 * test and sheet, so changing it while the sheet is open changes what later polls and claims see.
 * TearDown closes whatever is still open before the fixture's members go.
 */
#include "apps/tepali_pos/checkout/testing/checkout_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <qcoro/qcorotimer.h>

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "apps/tepali_pos/checkout/checkout_sheet_state.h"

namespace tepali::test {

namespace {

// Takes the sheet by value so that it lives in the coroutine's frame, while the answer pointer
// must stay valid until the sheet closes.
QCoro::Task<> keepAnswer(QWidget* window, CheckoutSheet sheet,
                         std::optional<std::optional<CheckoutResult>>* answer) {
    auto shown = showCheckoutSheet(window, std::move(sheet));
    *answer = co_await std::move(shown);
}

} // namespace

void bindScriptedAlerts(CheckoutSheet& sheet, const std::shared_ptr<ScriptedAlerts>& script) {
    sheet.fetchAlerts = [script]() -> QCoro::Task<PaymentAlertFeed> {
        // Counted before the failure check, so failed polls are included in the total.
        ++script->polls;
        if (script->failPolls) {
            throw StateError(QStringLiteral("Sin conexión"));
        }
        // A copy: g++ 12 moves a returned member out of the script.
        PaymentAlertFeed feed = script->feed;
        co_return feed;
    };
    sheet.claimAlert = [script](PaymentAlert alert) -> QCoro::Task<> {
        script->claims.append(alert.id());
        // Waits on a timer instead of blocking, so the event loop keeps running and the test can
        // clear the flag. The taken and failing lists are read only after the wait, so a test can
        // still decide the result of a held claim.
        while (script->holdClaims) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        }
        // Tested before the general failure, so an id in both lists is reported as taken.
        if (script->taken.contains(alert.id())) {
            throw PaymentAlertTakenException(QStringLiteral("Ese Yape ya lo usó Rosa en Caja 2"));
        }
        if (script->failing.contains(alert.id())) {
            throw StateError(QStringLiteral("Sin conexión"));
        }
        co_return;
    };
    // Keeps tests short: a change to the script is picked up almost at once.
    sheet.alertPollInterval = std::chrono::milliseconds(1);
    sheet.ringAlert = [script] { ++script->rings; };
}

TicketItem ticketLine(const QString& id, const QString& name, Money unitPrice, int quantity) {
    TicketItem::Fields fields;
    fields.id = id;
    // Derived from the line's id, so "l1" gets the product id "p-l1" and lines with different ids
    // never share a product.
    fields.productId = QStringLiteral("p-") + id;
    fields.name = name;
    fields.unitPrice = unitPrice;
    fields.quantity = quantity;
    return TicketItem(fields);
}

PaymentAlert yapeAlert(const QString& id, Money amount, const QDateTime& date,
                       const std::optional<QString>& sender) {
    return PaymentAlert(
        {.id = id, .app = QStringLiteral("yape"), .amount = amount, .date = date, .sender = sender});
}

void CheckoutSheetTest::TearDown() {
    // Every dialog still open is closed, the last opened first, so that the coroutines awaiting it
    // end: at once, with nothing asked, whatever its state (a busy sheet, payments taken).
    const QList<QDialog*> dialogs = window.findChildren<QDialog*>();
    for (auto dialog = dialogs.rbegin(); dialog != dialogs.rend(); ++dialog) {
        if ((*dialog)->isVisible()) {
            (*dialog)->done(QDialog::Rejected);
        }
    }
    // Lets the coroutines of the closed dialogs finish while the window and the answer they write
    // to still exist.
    driver.settle();
    PosThemedTest::TearDown();
}

CheckoutSheet CheckoutSheetTest::sheetFor(Money total, QList<TicketItem> items) {
    // A new clock for each call, kept in the fixture and shared with the sheet. It stands at
    // 13:00, one hour after the clock given to the model.
    clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(13, 0)));
    // The default line has quantity 1 at the full total, so lines and total agree. When items are
    // given, nothing here compares their sum with the total, so the caller must keep them in step.
    if (items.isEmpty()) {
        items.append(ticketLine(QStringLiteral("l1"), QStringLiteral("Lomo saltado"), total));
    }
    CheckoutSheet sheet;
    sheet.total = total;
    sheet.methods = model.business().paymentMethods();
    sheet.label = QStringLiteral("Mesa 4");
    sheet.items = items;
    sheet.discounts = model.business().discounts();
    // Approves every discount at once as the same worker, with no question shown.
    sheet.authorizeDiscount = []() -> QCoro::Task<std::optional<PosWorker>> {
        co_return PosWorker(QStringLiteral("w-rosa"), QStringLiteral("Rosa"), QStringLiteral("Cajera"), {},
                            std::nullopt);
    };
    sheet.alertsEnabled = true;
    sheet.now = clock;
    sheet.alertsAllowed = true;
    bindScriptedAlerts(sheet, alerts);
    sheet.receiptPrintMode = ReceiptPrintMode::ask;
    sheet.documents = model.chargeDocuments();
    // Answers not found for any document; a test that needs a customer replaces this before
    // calling open.
    sheet.lookupCustomer = [](CustomerDocType, QString) -> QCoro::Task<DocumentLookup> {
        co_return DocumentLookup::notFound(QStringLiteral("No se encontró"));
    };
    return sheet;
}

void CheckoutSheetTest::open(CheckoutSheet sheet, QSize size) {
    window.resize(size);
    window.show();
    // Returns as soon as the sheet waits for its user; the answer is filled when the sheet closes.
    keepAnswer(&window, std::move(sheet), &answer);
    driver.settle();
}

QLineEdit& CheckoutSheetTest::field(const QString& key) const {
    QWidget& widget = driver.find(key);
    // The key may name the line edit itself or a control that contains one; the second case is
    // searched below.
    if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        return *edit;
    }
    return childOf<QLineEdit>(widget);
}

void CheckoutSheetTest::type(const QString& key, const QString& text) {
    QLineEdit& edit = field(key);
    edit.setFocus();
    // Selecting everything and pressing Backspace empties the field through key events, so typing
    // replaces the old text instead of adding to it.
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, text);
    driver.settle();
}

QString CheckoutSheetTest::buttonLabel() const {
    return driver.child<QAbstractButton>(QStringLiteral("cobrar")).text();
}

QString CheckoutSheetTest::message() const {
    const QString key = QStringLiteral("mensaje-cobro");
    return driver.isShown(key) ? driver.find<QLabel>(key).text() : QString();
}

AdaptiveSheet& CheckoutSheetTest::sheet() const {
    return childOf<AdaptiveSheet>(window);
}

} // namespace tepali::test
