/*
 * Feeds the notices of one model step to a fresh `HomeNotices` and checks the single step that
 * `take` returns. A table holds the events, the destination on screen and the expected result, and
 * each row ends with a second `take` that must come back empty.
 */
#include "apps/tepali_pos/shell/home_notices.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

const QString kKitchen = QStringLiteral("Pedido A-3 · Mesa 4: listo en cocina");
const QString kLaterKitchen = QStringLiteral("Pedido A-5 · Mesa 2: listo en cocina");
const QString kPrint = QStringLiteral("Cocina: la impresora no responde");

/// One event heard during a model step.
struct Heard {
    enum Kind { kitchen, print, goHome } kind;
    // Left empty for `goHome`, which carries no text.
    QString text;
};

TEST(HomeNoticesTest, EachStepActsOnceOnWhatItHeard) {
    const struct {
        const char* what;
        // Raised in this order. The row with both kinds raises the print problem first, so the
        // kitchen line on top can only come from `take`.
        QList<Heard> heard;
        TepaliDestination shown;
        std::optional<QString> message;
        bool goHome;
    } cases[] = {
        // A home shown after notices were raised heard none of them.
        {"nothing heard since the home was shown", {}, TepaliDestination::receipts, std::nullopt, false},
        {"both in one step: one message, kitchen first",
         {{Heard::print, kPrint}, {Heard::kitchen, kKitchen}},
         TepaliDestination::home,
         kKitchen + u'\n' + kPrint,
         false},
        {"a print problem alone", {{Heard::print, kPrint}}, TepaliDestination::home, kPrint, false},
        {"two ready orders in one step: the last one shows",
         {{Heard::kitchen, kKitchen}, {Heard::kitchen, kLaterKitchen}},
         TepaliDestination::home,
         kLaterKitchen,
         false},
        {"go home from the receipts", {{Heard::goHome, {}}}, TepaliDestination::receipts, std::nullopt, true},
        {"go home on the sale: nothing moves",
         {{Heard::goHome, {}}},
         TepaliDestination::home,
         std::nullopt,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each row, so nothing heard in one row reaches the next.
        HomeNotices notices;
        for (const Heard& event : c.heard) {
            switch (event.kind) {
            case Heard::kitchen:
                notices.kitchenNotice(event.text);
                break;
            case Heard::print:
                notices.printProblem(event.text);
                break;
            case Heard::goHome:
                notices.goHomeAsked();
                break;
            }
        }
        const HomeNoticeStep step = notices.take(c.shown);
        EXPECT_EQ(step.message, c.message);
        EXPECT_EQ(step.goHome, c.goHome);
        // Asked with the receipts on screen because `goHome` is false on the sale whatever was
        // kept; a leftover wish would show only from another destination.
        const HomeNoticeStep next = notices.take(TepaliDestination::receipts);
        EXPECT_EQ(next.message, std::nullopt) << "what was acted on is not acted on again";
        EXPECT_FALSE(next.goHome) << "what was acted on is not acted on again";
    }
}

} // namespace
} // namespace tepali
