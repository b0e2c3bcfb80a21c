/*
 * Checks that waiting for the discount dialog finishes however the dialog ends: by a tap, by a
 * rejection or by its deletion. Each case opens the picker over a fresh window, ends the dialog,
 * waits for the answer and compares it with the expected id.
 */
#include "apps/tepali_pos/checkout/discount_picker.h"

#include <functional>

#include <QDialog>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

// The two optionals tell apart three states: the outer one is empty while the picker waits, the
// inner one is empty when it answered without a discount. The pointer must stay valid until the
// answer is written.
QCoro::Task<> keepPick(QWidget* context, QList<Discount> discounts,
                       std::optional<std::optional<Discount>>* answer) {
    auto picking = pickDiscount(context, std::move(discounts), Money(3900));
    *answer = co_await std::move(picking);
}

class DiscountPickerTest : public PosThemedTest {};

TEST_F(DiscountPickerTest, EveryEndOfTheDialogEndsTheWait) {
    const Discount frequent(QStringLiteral("d-frecuente"), QStringLiteral("Cliente frecuente"),
                            DiscountKind::percent, 10);
    const struct {
        const char* name;
        std::function<void(QDialog*)> end;
        std::optional<QString> chosen;
    } cases[] = {
        {"an option tapped",
         [](QDialog* dialog) { test::WidgetDriver(dialog).tap(QStringLiteral("descuento-d-frecuente")); },
         QStringLiteral("d-frecuente")},
        {"dismissed", [](QDialog* dialog) { dialog->reject(); }, std::nullopt},
        // The sheet that opened it goes, and its window's dialogs with it.
        {"destroyed", [](QDialog* dialog) { delete dialog; }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(800, 600);
        window.show();
        std::optional<std::optional<Discount>> answer;
        // The coroutine runs up to its first wait during this call, so the dialog already exists
        // when the next line looks for it.
        keepPick(&window, {frequent}, &answer);
        auto* dialog = &test::childOf<QDialog>(window, QStringLiteral("dialogo-descuento"));
        c.end(dialog);
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->has_value(), c.chosen.has_value());
        if (*answer && c.chosen) {
            EXPECT_EQ((*answer)->id(), *c.chosen);
        }
        // Carries out pending deleteLater calls now, before this case's window is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace tepali
