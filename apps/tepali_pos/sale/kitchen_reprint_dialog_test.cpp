/*
 * Checks the texts of a kitchen order and the reprint dialog as a user meets it: the order of the
 * options, the voided one that refuses a click, the choice and the cancel. The fixture opens the
 * dialog through showKitchenReprintDialog over a shown window and finds it among the window's
 * children. The small coroutine choose writes the result into the fixture's answer, which stays
 * empty until the dialog closes, so the tests click and then wait for it to be filled.
 */
#include "apps/tepali_pos/sale/kitchen_reprint_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/child_widget.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/sale/sale_dialogs.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

using test::childOf;
// The name serves as the id too, so two items of one order need different names to have different
// ids.
KitchenItem item(int quantity, const QString& name, bool voided = false) {
    return KitchenItem(KitchenItem::Fields{.id = name, .name = name, .quantity = quantity, .voided = voided});
}

// Ticket, label, worker and date are the same for all orders, so they differ in time only by the
// hour and minute given here. The date and time are taken as local time, which lets the titles
// expect the same hour whatever the machine's time zone.
KitchenOrder order(const QString& id, QTime sent, bool addition, QList<KitchenItem> items,
                   std::optional<QString> sender) {
    return KitchenOrder(KitchenOrder::Fields{.id = id,
                                             .ticketId = QStringLiteral("t1"),
                                             .label = QStringLiteral("Mesa 4"),
                                             .isAddition = addition,
                                             .items = std::move(items),
                                             .sentBy = QStringLiteral("w1"),
                                             .sentByName = std::move(sender),
                                             .sentAt = QDateTime(QDate(2026, 3, 2), sent)});
}

/// A ticket's three orders, as the sale screen hands them over: the first, an addition later voided
/// whole, and an addition with one line voided.
QList<KitchenOrder> ticketOrders() {
    // The orders are deliberately out of sequence, 08:40, 09:05, 08:55: neither this order nor its
    // reverse is newest first, so the dialog has to sort them.
    return {
        order(QStringLiteral("k1"), QTime(8, 40), false,
              {item(2, QStringLiteral("Ceviche clásico")), item(1, QStringLiteral("Chicha morada"))},
              QStringLiteral("Delia")),
        order(QStringLiteral("k3"), QTime(9, 5), true,
              {item(2, QStringLiteral("Ceviche clásico")), item(1, QStringLiteral("Lomo saltado"), true),
               item(1, QStringLiteral("Inca Kola"))},
              QStringLiteral("Delia")),
        order(QStringLiteral("k2"), QTime(8, 55), true,
              {item(1, QStringLiteral("Arroz con mariscos"), true),
               item(3, QStringLiteral("Pisco sour"), true)},
              std::nullopt),
    };
}

TEST(KitchenOrderTextTest, TitleAndLines) {
    const QList<KitchenOrder> orders = ticketOrders();
    const struct {
        KitchenOrder order;
        QString title;
        QString items;
    } cases[] = {
        {orders[0], QStringLiteral("08:40 · Primera comanda · Delia"),
         QStringLiteral("2 x Ceviche clásico, 1 x Chicha morada")},
        {orders[1], QStringLiteral("09:05 · Adicional · Delia"),
         QStringLiteral("2 x Ceviche clásico, 1 x Inca Kola")},
        {orders[2], QStringLiteral("08:55 · Anulada"),
         QStringLiteral("1 x Arroz con mariscos, 3 x Pisco sour")},
        {order(QStringLiteral("k4"), QTime(9, 5), true, {item(1, QStringLiteral("Causa"))}, std::nullopt),
         QStringLiteral("09:05 · Adicional"), QStringLiteral("1 x Causa")},
    };
    // The four cases cover the three kinds, a line left out because it is voided, a voided order
    // that lists its voided lines, and a missing sender, which leaves no separator at the end.
    for (const auto& c : cases) {
        EXPECT_EQ(kitchenOrderTitle(c.order), c.title);
        EXPECT_EQ(kitchenOrderItems(c.order), c.items);
    }
}

// The outer optional tells whether the dialog has answered at all, the inner one whether an order
// was chosen. The pointer is written after the wait, so what it points to must still exist then.
QCoro::Task<> choose(QWidget* context, QList<KitchenOrder> orders,
                     std::optional<std::optional<KitchenOrder>>* answer) {
    auto asked = showKitchenReprintDialog(context, std::move(orders));
    *answer = co_await std::move(asked);
}

class KitchenReprintDialogTest : public PosThemedTest {
protected:
    void SetUp() override {
        PosThemedTest::SetUp();
        window.resize(1024, 768);
        window.show();
        // The task is not awaited: it starts running at the call and goes as far as opening the
        // dialog, which is why the next line can already find it.
        choose(&window, ticketOrders(), &answer);
        dialog = &test::childOf<KitchenReprintDialog>(window);
        // Pending layout events are handled here, so the options have their places before a test
        // reads positions or clicks.
        QApplication::processEvents();
    }

    QWidget window;
    test::WidgetDriver driver{&window};
    KitchenReprintDialog* dialog = nullptr;
    std::optional<std::optional<KitchenOrder>> answer;
};

TEST_F(KitchenReprintDialogTest, ListsNewestFirstAndRefusesAVoidedOrder) {
    QList<QPushButton*> options;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->objectName().startsWith(QStringLiteral("reimprimir-"))) {
            options.append(button);
        }
    }
    // The list found follows the object tree, so the options are sorted by their height within the
    // dialog to compare what the user sees from top to bottom.
    std::sort(options.begin(), options.end(), [&](QPushButton* a, QPushButton* b) {
        return a->mapTo(dialog, QPoint()).y() < b->mapTo(dialog, QPoint()).y();
    });
    QStringList keys;
    for (const QPushButton* option : options) {
        keys.append(option->objectName());
    }
    ASSERT_EQ(keys, (QStringList{QStringLiteral("reimprimir-k3"), QStringLiteral("reimprimir-k2"),
                                 QStringLiteral("reimprimir-k1")}));
    EXPECT_EQ(childOf<QLabel>(*options[0], QStringLiteral("titulo-comanda")).text(),
              QStringLiteral("09:05 · Adicional · Delia"));
    EXPECT_EQ(childOf<ElidedLabel>(*options[0], QStringLiteral("productos-comanda")).text(),
              QStringLiteral("2 x Ceviche clásico, 1 x Inca Kola"));
    EXPECT_FALSE(options[1]->isEnabled());
    EXPECT_EQ(
        childOf<QLabel>(*options[1], QStringLiteral("titulo-comanda")).palette().color(QPalette::WindowText),
        QColor(0x6B6876));
    saveScreenshot(&window, QStringLiteral("kitchen-reprint"));

    // The click on the disabled option comes first, and the later one on k1 must still be
    // answered; this shows that the refused click also left the dialog open.
    QTest::mouseClick(options[1], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(answer.has_value()) << "a voided order cannot be chosen";
    QTest::mouseClick(options[2], Qt::LeftButton);
    // The answer is written when the coroutine resumes, which may need further turns of the event
    // loop after the click.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
    // The inner optional is checked before it is read, since a cancelled dialog also fills the
    // outer one.
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((*answer)->id(), QStringLiteral("k1"));
}

TEST_F(KitchenReprintDialogTest, CancelAnswersNothing) {
    driver.tap(QStringLiteral("cancelar-dialogo"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
    // The outer optional is filled by now, so this compares the inner one: answered, but with no
    // order.
    EXPECT_EQ(*answer, std::nullopt);
}

} // namespace
} // namespace tepali
