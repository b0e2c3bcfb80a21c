/*
 * Checks the catalogue's rules through a whole model: which stock changes are refused, who may
 * make them, and how quick tabs are normalised, stored and selected. The stock cases run on the
 * demonstration back end, with one product made to count its stock. The tab cases use a scripted
 * back end that records what it was asked to store and can be told to fail. Tasks are awaited in
 * place, so each expectation sees the finished state.
 */
#include "apps/tepali_pos/data/catalog/pos_catalogue.h"

#include <memory>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace test;

/// The demonstration with "Ají de gallina" counting its stock.
class CountingBackend : public DemoBackend {
public:
    // The qualified call to the base avoids calling this override again. Each product is rebuilt
    // from a copy of its fields, and one that already counted its stock keeps doing so.
    QList<Product> products() const override {
        QList<Product> products;
        for (const Product& product : DemoBackend::products()) {
            Product::Fields fields = product.fields();
            fields.trackStock = fields.trackStock || product.id() == QStringLiteral("p-aji");
            products.append(Product(fields));
        }
        return products;
    }
};

// Takes UTF-8 literals because the product names carry accents, and the refusal texts quote them.
StockChange change(const char* productId, const char* name, StockMode mode, qint64 quantity) {
    return StockChange(StockTarget::product, QString::fromUtf8(productId), QString::fromUtf8(name), mode,
                       quantity, QString());
}

TEST(StockTest, ChangesAreCheckedAgainstTheCatalogue) {
    // A row with a count expects success and that new level; a row without one expects a refusal
    // with `problem` as its message. The limit is 100,000: 99,995 + 10 = 100,005 is refused,
    // 99,995 + 5 lands exactly on it and is accepted.
    const struct {
        const char* name;
        StockChange change;
        std::optional<qint64> count;
        const char* problem;
    } cases[] = {
        {"producto sin control", change("p-ceviche", "Ceviche clásico", StockMode::add, 5), std::nullopt,
         "Activa «Controlar stock» en Ceviche clásico antes de cambiar su stock"},
        {"agregar 0", change("p-aji", "Ají de gallina", StockMode::add, 0), std::nullopt,
         "Escribe cuánto agregar (o restar)"},
        {"fijar 100001", change("p-aji", "Ají de gallina", StockMode::setTo, 100'001), std::nullopt,
         "El stock va de 0 a 100 000"},
        {"99 995 + 10", change("p-aji", "Ají de gallina", StockMode::add, 10), std::nullopt,
         "El stock va hasta 100 000"},
        {"99 995 + 5", change("p-aji", "Ají de gallina", StockMode::add, 5), 100'000, ""},
        {"99 995 - 995", change("p-aji", "Ají de gallina", StockMode::add, -995), 99'000, ""},
    };
    for (const auto& each : cases) {
        // Each row gets its own model and back end, so a stock change in one cannot alter the
        // starting count of the next.
        BackedModel<CountingBackend> day{std::make_shared<FixedClock>(limaAt(12))};
        PosData& model = day.model;
        // The starting count goes straight to the back end, past the catalogue's checks, and
        // before the signal is connected, so it is not among the notifications counted.
        awaitTask(day.backend.saveStock(change("p-aji", "Ají de gallina", StockMode::setTo, 99'995), nora()));
        int notifications = 0;
        QObject::connect(&model, &PosData::changed, [&notifications] { ++notifications; });
        if (each.count) {
            EXPECT_EQ(awaitTask(model.catalogue().changeStock(each.change, marta())), *each.count)
                << each.name;
            EXPECT_EQ(model.catalogue().stockNow(each.change), (StockLevel{*each.count, true})) << each.name;
            EXPECT_EQ(notifications, 1) << each.name;
            continue;
        }
        const auto refused =
            awaitError<PosActionException>(model.catalogue().changeStock(each.change, marta()));
        ASSERT_TRUE(refused) << each.name;
        EXPECT_EQ(refused->message(), QString::fromUtf8(each.problem)) << each.name;
        // Asks about the counted product rather than `each.change`, whose first row names another
        // one; a refusal must leave its 99,995 untouched.
        EXPECT_EQ(model.catalogue().stockNow(change("p-aji", "Ají de gallina", StockMode::add, 1)),
                  (StockLevel{99'995, true}))
            << each.name;
        EXPECT_EQ(notifications, 0) << each.name;
    }
}

TEST(StockTest, OnlyWorkersWhoManageProductsChangeThem) {
    BackedModel<DemoBackend> day{std::make_shared<FixedClock>(limaAt(12))};
    PosData& model = day.model;
    const auto stock = awaitError<PosActionException>(
        model.catalogue().changeStock(change("p-aji", "Ají de gallina", StockMode::add, 1), delia()));
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->message(), QStringLiteral("Delia no tiene permiso para cambiar el stock"));

    // A copy taken before the change, so its availability stays as it was; the last expectation
    // therefore reads the product from the model again.
    const Product aji = model.products().at(5);
    const auto availability =
        awaitError<PosActionException>(model.catalogue().setProductAvailable(aji, false, delia()));
    ASSERT_TRUE(availability);
    EXPECT_EQ(availability->message(),
              QStringLiteral("Tu rol no permite cambiar la disponibilidad de los productos"));

    // The same call that was refused for Delia goes through for Marta, so the refusal came from
    // the worker and not from the product.
    awaitTask(model.catalogue().setProductAvailable(aji, false, marta()));
    EXPECT_FALSE(model.products().at(5).available());
}

// Ids and titles depend only on the position, counted from 1, so `tabs(12)` equals the first
// twelve of `tabs(13)` and can serve as the expected result.
QList<CatalogTab> tabs(int count) {
    QList<CatalogTab> tabs;
    for (int i = 1; i <= count; ++i) {
        tabs.append(CatalogTab(QStringLiteral("tab-%1").arg(i), QStringLiteral("Pestaña %1").arg(i),
                               {QStringLiteral("p-aji")}));
    }
    return tabs;
}

TEST(CatalogTabsTest, SavedTabsAreNormalisedAndStored) {
    BackedModel<ScriptedBackend> day{std::make_shared<FixedClock>(limaAt(12)),
                                     ScriptedBackend::Acting::linkedDevice};
    PosData& model = day.model;
    // Of 13 tabs the first 12 are kept, and the back end receives that shortened list too, in a
    // single store.
    awaitTask(model.catalogue().saveCatalogTabs(tabs(13)));
    EXPECT_EQ(model.catalogue().catalogTabs(), tabs(12));
    ASSERT_EQ(day.backend.storedTabs.size(), 1);
    EXPECT_EQ(day.backend.storedTabs.at(0), tabs(12));

    day.backend.failTabStore = true;
    // The store's error reaches the caller through the awaited task, before the catalogue takes
    // over the two new tabs.
    EXPECT_THROW(awaitTask(model.catalogue().saveCatalogTabs(tabs(2))), StateError);
    EXPECT_EQ(model.catalogue().catalogTabs(), tabs(12)) << "a failed store keeps the tabs as they were";
}

TEST(CatalogTabsTest, TheSelectionReadsAsNoneOnceItsTabIsGone) {
    BackedModel<ScriptedBackend> day{std::make_shared<FixedClock>(limaAt(12)),
                                     ScriptedBackend::Acting::linkedDevice};
    PosData& model = day.model;
    // The back end announces these tabs and the catalogue loads them during this call; nothing is
    // awaited before the next expectation.
    day.backend.keepStoredCatalogTabs(tabs(3), QStringLiteral("tab-2"));
    EXPECT_EQ(model.catalogue().selectedCatalogTabId(), QStringLiteral("tab-2"));

    awaitTask(model.catalogue().selectCatalogTab(QStringLiteral("tab-3")));
    awaitTask(model.catalogue().selectCatalogTab(QStringLiteral("tab-3")));
    EXPECT_EQ(day.backend.storedSelections, (QList<std::optional<QString>>{QStringLiteral("tab-3")}))
        << "the same tab again stores nothing";

    // Only tab-1 and tab-2 remain. The catalogue still holds tab-3 internally but answers none, as
    // no tab has that id.
    awaitTask(model.catalogue().saveCatalogTabs(tabs(2)));
    EXPECT_EQ(model.catalogue().selectedCatalogTabId(), std::nullopt);

    // Loading an empty id clears the tab-3 still held. Without this step, selecting none below
    // would differ from it and store a second selection.
    day.backend.keepStoredCatalogTabs(tabs(2), QString());
    EXPECT_EQ(model.catalogue().selectedCatalogTabId(), std::nullopt);
    awaitTask(model.catalogue().selectCatalogTab(std::nullopt));
    EXPECT_EQ(day.backend.storedSelections.size(), 1) << "the catalogue was already selected";
}

} // namespace
} // namespace tepali
