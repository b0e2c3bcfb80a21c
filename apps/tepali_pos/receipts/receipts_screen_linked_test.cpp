#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/receipts/receipts_screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/testing/linked_screen_fixture.h"
#include "apps/tepali_pos/common/format/time_format.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {
namespace {

/// The receipts of a linked device, its earlier sessions read back from the device's file.
class LinkedReceiptsTest : public LinkedScreenTest {
protected:
    void show() {
        screen = new ReceiptsScreen(*linked, LinkedPos::admin());
        place(screen);
    }

    /// Charges two "Lomo saltado" on `tableId` in cash (S/ 64.00), with a sale note.
    ClosedSale charge(const QString& ticketId, const QString& tableId) {
        const Ticket ticket = device.ticketOn(ticketId, tableId, 2);
        return awaitTask(linked->charge(
            {.ticket = ticket,
             .payments = {Payment(linked->business().paymentMethods().constFirst(), Money(6400))},
             .kind = SaleDocumentKind::saleNote,
             .worker = LinkedPos::admin()}));
    }

    /// Types `text` in the search field. The screen is rebuilt on every change of the model, which
    /// shows its new view on the next turn of the event loop: the checks wait for what they expect.
    void search(const QString& text) {
        auto* field = qobject_cast<QLineEdit*>(&driver.waitShown(QStringLiteral("buscar-recibo")));
        ASSERT_NE(field, nullptr);
        field->setText(text);
        WidgetDriver::settle();
    }

    ReceiptsScreen* screen = nullptr;
};

TEST_F(LinkedReceiptsTest, AnEarlierSessionsSalesComeBackFromTheFileAfterARestart) {
    openLinkedCash();
    const QDateTime opened = business.clock->now();
    const ClosedSale earlier = charge(QStringLiteral("t-1"), LinkedBusiness::tableOne);
    business.clock->advance(8 * 3600 * 1000);
    const QDateTime closed = business.clock->now();
    const CashSession session =
        awaitTask(linked->cash().closeCash(Money(11400), std::nullopt, LinkedPos::admin()));
    business.clock->advance(12 * 3600 * 1000);
    linked = &device.start();
    awaitTask(linked->refresh());
    openLinkedCash();
    const ClosedSale today = charge(QStringLiteral("t-2"), LinkedBusiness::tableTwo);
    awaitTask(device.backend().uploads().uploadPending());

    show();
    const QString earlierTile = QStringLiteral("recibo-") + earlier.receipt().number().format();
    const QString todayTile = QStringLiteral("recibo-") + today.receipt().number().format();
    driver.waitRow(todayTile); // this session's sale
    EXPECT_FALSE(driver.isShown(earlierTile));

    driver.tap(driver.waitShown(QStringLiteral("recibos-cajas-anteriores")));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return driver.isShown(earlierTile); }));
    EXPECT_FALSE(driver.isShown(todayTile)) << "only earlier sessions";
    auto* header = &driver.find<QLabel>(QStringLiteral("caja-recibos-") + session.id());
    EXPECT_EQ(header->text(), QStringLiteral("Caja del ") + formatShortDateTime(opened) +
                                  QStringLiteral(" · cerró ") + formatShortDateTime(closed));
    saveScreenshot(&window, QStringLiteral("recibos-enlazado-cajas-anteriores"));

    search(QStringLiteral("64.00"));
    driver.waitRow(earlierTile);
    search(QStringLiteral("99.00"));
    driver.waitShown(QStringLiteral("sin-recibos"));
    EXPECT_FALSE(driver.isShown(earlierTile));
}

} // namespace
} // namespace tepali::test
