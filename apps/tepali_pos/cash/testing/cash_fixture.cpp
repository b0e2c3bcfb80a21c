/*
 * Drives the cash screen tests: it sets up a themed window over a demonstration model with a fixed
 * clock, and offers shortcuts that put the model or the screen in a given state. Steps that change
 * data wait for the model's task and then let the window settle, so a test can check the screen
 * right after the call. Taps go through the driver, which finds widgets by key. Tear-down rejects
 * the dialogs still shown before the base class cleans up.
 */
#include "apps/tepali_pos/cash/testing/cash_fixture.h"

#include <algorithm>

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/demo/demo_data.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/testing/floating_message.h"
#include "tepali_data/testing/await_task.h"

namespace tepali::test {

// Sets `done` after the task returns; if the task throws, the flag stays as it was. The caller
// keeps `done` alive until then.
QCoro::Task<> markDone(QCoro::Task<> task, bool* done) {
    co_await std::move(task);
    *done = true;
}

void CashScreenTest::SetUp() {
    PosThemedTest::SetUp();
    // Called here and not from a constructor, so that a test's override of the virtual makeModel()
    // is the one that runs.
    model = makeModel();
    window.resize(1280, 800);
    window.show();
}

void CashScreenTest::TearDown() {
    // Every dialog still open is closed, so that the flows awaiting it end.
    for (QDialog* open : window.findChildren<QDialog*>()) {
        // findChildren also returns dialogs already closed but not yet deleted, so the hidden ones
        // are passed over.
        if (open->isVisible()) {
            open->reject();
        }
    }
    // Flows resumed by the rejections run now, while the window and the model still exist.
    WidgetDriver::settle();
    PosThemedTest::TearDown();
}

std::unique_ptr<PosData> CashScreenTest::makeModel() {
    return std::make_unique<PosData>(std::make_unique<DemoBackend>(), clock);
}

QDateTime CashScreenTest::now() {
    return QDateTime(QDate(2026, 12, 14), QTime(9, 15));
}

PosWorker CashScreenTest::worker(const QString& pin) {
    std::optional<PosWorker> found = awaitTask(model->verifyPin(pin));
    EXPECT_TRUE(found.has_value()) << pin.toStdString();
    return *found;
}

void CashScreenTest::openCash(qint64 cents) {
    awaitTask(model->cash().openCash(Money(cents), worker(QStringLiteral("7539"))));
    WidgetDriver::settle();
}

void CashScreenTest::openTable() {
    const QList<Product> products = DemoData::products();
    const Product product = *std::find_if(products.cbegin(), products.cend(),
                                          [](const Product& p) { return p.modifiers().isEmpty(); });
    const TicketItem item =
        TicketItem::fromProduct(product, QStringLiteral("l1"), QStringLiteral("w-nora"), std::nullopt, 1);
    awaitTask(model->tickets().saveToTable(Ticket(Ticket::Fields{.id = model->newId(),
                                                                 .mode = ServiceMode::dineIn,
                                                                 .items = {item},
                                                                 .tableIds = {QStringLiteral("t-1")}}),
                                           worker(QStringLiteral("7539"))));
    WidgetDriver::settle();
}

void CashScreenTest::typeAmount(const QString& digits) {
    for (const QChar digit : digits) {
        // Digits and the point have separate key names: "2.5" taps tecla-2, tecla-punto and
        // tecla-5.
        driver.tap(driver.waitShown(QStringLiteral("tecla-") +
                                    (digit == u'.' ? QStringLiteral("punto") : QString(digit))));
    }
    driver.tap(driver.waitShown(QStringLiteral("confirmar-monto")));
}

QString CashScreenTest::message() const {
    return test::floatingMessage(window);
}

QString CashScreenTest::shownText(const QString& key) const {
    return driver.isShown(key) ? driver.find<QLabel>(key).text() : QString();
}

void CashScreenTest::place(QWidget* content, QSize size) {
    window.resize(size);
    // A second call reuses the window's layout, since a widget can hold just one.
    QLayout* column = window.layout() ? window.layout() : new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content);
    WidgetDriver::settle();
}

} // namespace tepali::test
