#include "apps/tepali_pos/shell/home_notices.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

const QString kKitchen = QStringLiteral("Pedido A-3 · Mesa 4: listo en cocina");
const QString kPrint = QStringLiteral("Cocina: la impresora no responde");

TEST(HomeNoticesTest, EachChangeActsOnce) {
    const HomeSeen seen{2, 5, 1};
    const struct {
        const char* what;
        HomeSignals now;
        TepaliDestination shown;
        std::optional<QString> message;
        bool clearKitchen;
        bool clearPrint;
        bool goHome;
    } cases[] = {
        {"nothing changed",
         {2, kKitchen, 5, kPrint, 1},
         TepaliDestination::receipts,
         std::nullopt,
         false,
         false,
         false},
        {"both in one change: one message, kitchen first",
         {3, kKitchen, 6, kPrint, 1},
         TepaliDestination::home,
         kKitchen + u'\n' + kPrint,
         true,
         true,
         false},
        {"a print problem alone",
         {2, std::nullopt, 6, kPrint, 1},
         TepaliDestination::home,
         kPrint,
         false,
         true,
         false},
        {"a count without text shows nothing",
         {3, std::nullopt, 5, std::nullopt, 1},
         TepaliDestination::home,
         std::nullopt,
         true,
         false,
         false},
        {"go home from the receipts",
         {2, std::nullopt, 5, std::nullopt, 2},
         TepaliDestination::receipts,
         std::nullopt,
         false,
         false,
         true},
        {"go home on the sale: nothing moves",
         {2, std::nullopt, 5, std::nullopt, 2},
         TepaliDestination::home,
         std::nullopt,
         false,
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HomeNoticeStep step = takeHomeNotices(seen, c.now, c.shown);
        EXPECT_EQ(step.message, c.message);
        EXPECT_EQ(step.clearKitchenNotice, c.clearKitchen);
        EXPECT_EQ(step.clearPrintProblem, c.clearPrint);
        EXPECT_EQ(step.goHome, c.goHome);
        EXPECT_EQ(step.seen, seenNow(c.now)) << "what was acted on is not acted on again";
    }
}

// A home shown after notices arrived starts from the counters as they stand.
TEST(HomeNoticesTest, NoticesFromBeforeTheFirstShowAreNotShown) {
    const HomeSignals now{4, kKitchen, 2, kPrint, 3};
    const HomeNoticeStep step = takeHomeNotices(seenNow(now), now, TepaliDestination::receipts);
    EXPECT_FALSE(step.message);
    EXPECT_FALSE(step.goHome);
}

} // namespace
} // namespace tepali
