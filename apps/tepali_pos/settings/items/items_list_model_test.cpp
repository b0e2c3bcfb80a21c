/*
 * Checks which rows an `ItemsListModel` lists, what they carry and which signals tell a view of a
 * change. Both back ends stand on the demonstration's data: one applies stock counts at each read,
 * the other answers kept lists, so that the model's test for shared lists comes into play. A case
 * changes the back end or acts on the list, and a signal log connected beforehand is compared with
 * the expected lines. Row numbers count from 0.
 */
#include "apps/tepali_pos/settings/items/items_list_model.h"

#include <functional>

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/catalog/pos_catalogue.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/demo/demo_data.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/counted_stock.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "tepali_core/base/money.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_data/testing/await_task.h"

namespace tepali::test {
namespace {

/// The demonstration whose chicha counts 5 units, and whose "Normal" (offered by the ceviche and the
/// arroz) and "Queso" options count 3 and none.
class CountedItemsBackend : public DemoBackend {
public:
    QHash<QString, int> counts{
        {QStringLiteral("p-chicha"), 5}, {QStringLiteral("o-normal"), 3}, {QStringLiteral("o-queso"), 0}};

    QList<Product> products() const override { return withCountedStock(DemoBackend::products(), counts); }
};

/// The demonstration's catalogue held as lists that a case replaces, as a linked device holds its
/// mirror's: while nothing changes, the back end answers the very lists it answered before.
class KeptCatalogueBackend : public DemoBackend {
public:
    // Answering these lists shares their data instead of copying the elements, so `isSharedWith`
    // holds in the model until one of them is written to.
    QList<ProductCategory> keptCategories = DemoData::categories();
    QList<Product> keptProducts = DemoData::products();

    QList<ProductCategory> categories() const override { return keptCategories; }
    QList<Product> products() const override { return keptProducts; }

    // Rewrites the product at index `at`, which must exist, from a changed copy of its fields. The
    // model holds a share of the list it read, so `replace` detaches `keptProducts` from it;
    // without that the next notification would stop at the `isSharedWith` check.
    void changeProduct(qsizetype at, const std::function<void(Product::Fields&)>& change) {
        Product::Fields fields = keptProducts.at(at).fields();
        change(fields);
        keptProducts.replace(at, Product(fields));
    }
};

// Products by category, then the counted options. Later cases rely on these places: 2 is the
// causa, 3 the lomo, 6 the chicha, 9 "Normal" and 10 "Queso".
const QStringList kAllItems{
    QStringLiteral("articulo-p-ceviche"), QStringLiteral("articulo-p-leche"),
    QStringLiteral("articulo-p-causa"),   QStringLiteral("articulo-p-lomo"),
    QStringLiteral("articulo-p-arroz"),   QStringLiteral("articulo-p-aji"),
    QStringLiteral("articulo-p-chicha"),  QStringLiteral("articulo-p-limonada"),
    QStringLiteral("articulo-p-suspiro"), QStringLiteral("opcion-o-normal"),
    QStringLiteral("opcion-o-queso"),
};

/// What a model told its views, one line a signal: "changed 6", "removed 4-10", "inserted 0-2", "reset".
class ItemsSignalLog {
public:
    // The lambdas hold `this`, and `m_context` as the receiver ends their connections with the
    // log, even when the list lives longer.
    explicit ItemsSignalLog(const ItemsListModel& list) {
        QObject::connect(&list, &QAbstractItemModel::dataChanged, &m_context,
                         [this](const QModelIndex& first, const QModelIndex& last) {
                             lines.append(QStringLiteral("changed ") + span(first.row(), last.row()));
                         });
        QObject::connect(&list, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex&, int first, int last) {
                             lines.append(QStringLiteral("inserted ") + span(first, last));
                         });
        QObject::connect(&list, &QAbstractItemModel::rowsRemoved, &m_context,
                         [this](const QModelIndex&, int first, int last) {
                             lines.append(QStringLiteral("removed ") + span(first, last));
                         });
        QObject::connect(&list, &QAbstractItemModel::modelReset, &m_context,
                         [this] { lines.append(QStringLiteral("reset")); });
        // Logged among the row signals, so a case fixes their order too: `show` changes the rows
        // before it emits the totals.
        QObject::connect(&list, &ItemsListModel::totalsChanged, &m_context,
                         [this] { lines.append(QStringLiteral("totals")); });
    }

    QStringList lines;

private:
    static QString span(int first, int last) {
        return first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last);
    }

    // Declared after `lines` and so destroyed before it: no connection is left to append once the
    // strings go.
    QObject m_context;
};

class ItemsListModelTest : public ::testing::Test {
protected:
    static QStringList keys(const ItemsListModel& list) {
        QStringList shown;
        for (int row = 0; row < list.rowCount(); ++row) {
            shown.append(list.index(row).data(ItemsListModel::keyRole).toString());
        }
        return shown;
    }

    BackedModel<CountedItemsBackend> day{
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 10), QTime(13, 0)))};
};

TEST_F(ItemsListModelTest, TheSearchAndTheFilterNarrowTheRows) {
    struct Case {
        const char* query;
        bool onlySoldOut;
        QStringList expected;
    };
    // "LIMENO" becomes "limeno" and "  clásico " becomes "clasico" before the search. "picante
    // normal" matches because the modifier's and the option's names are joined by a space. Under
    // the filter "Queso" stays with 0 left, while "Normal" with 3 drops out.
    const QList<Case> cases{
        {"", false, kAllItems},
        // Accents fold both ways, and the case and the spaces around do not count.
        {"LIMENO", false, {QStringLiteral("articulo-p-suspiro")}},
        {"  clásico ", false, {QStringLiteral("articulo-p-ceviche")}},
        // An option is searched with its modifier's name.
        {"picante normal", false, {QStringLiteral("opcion-o-normal")}},
        {"", true, {QStringLiteral("articulo-p-causa"), QStringLiteral("opcion-o-queso")}},
        {"queso", true, {QStringLiteral("opcion-o-queso")}},
        {"nada así", false, {}},
    };
    for (const Case& entry : cases) {
        // A new list for each entry, so no search or filter carries over. In the first entry both
        // setters find nothing to change and return early, which checks the rows the constructor
        // read.
        ItemsListModel list(day.model);
        list.setQuery(QString::fromUtf8(entry.query));
        list.setOnlySoldOut(entry.onlySoldOut);
        EXPECT_EQ(keys(list), entry.expected) << entry.query << " " << entry.onlySoldOut;
    }
}

TEST_F(ItemsListModelTest, RowsCarryWhatTheirCardsShow) {
    const ItemsListModel list(day.model);
    ASSERT_EQ(keys(list), kAllItems) << "an option of two products is listed once";
    const auto text = [&list](int row, int role) { return list.index(row).data(role).toString(); };
    EXPECT_EQ(text(2, ItemsListModel::statusRole), QStringLiteral("S/ 16.00 · Agotado"));
    EXPECT_EQ(text(3, ItemsListModel::statusRole), QStringLiteral("S/ 36.00 · Disponible"));
    EXPECT_EQ(text(10, ItemsListModel::statusRole), QStringLiteral("Extras: Queso · Agotado"));
    EXPECT_EQ(text(9, ItemsListModel::statusRole), QStringLiteral("Picante: Normal"));
    // The 5 comes from `counts`. A product that counts no stock gives an invalid QVariant, which
    // can be told from a count of 0.
    EXPECT_EQ(list.index(6).data(ItemsListModel::stockRole), QVariant(qint64(5)));
    EXPECT_FALSE(list.index(3).data(ItemsListModel::stockRole).isValid()) << "the lomo counts no stock";
    EXPECT_EQ(text(0, ItemsListModel::sectionRole), QStringLiteral("categoria-c-entradas"));
    EXPECT_EQ(list.rowAt(0).section.title, QStringLiteral("Entradas"));
    EXPECT_EQ(text(9, ItemsListModel::sectionRole), QStringLiteral("opciones-con-stock"));
    // The totals count products alone: the two options are not among the 9, and "Queso" with none
    // left adds nothing to the 1.
    EXPECT_EQ(list.productCount(), 9);
    EXPECT_EQ(list.soldOutCount(), 1);
}

using CountedItems = BackedModel<CountedItemsBackend>;

// A view keeps its scroll, focus and open controls only if a change reaches it as the rows it touches.
TEST_F(ItemsListModelTest, AChangeTellsOnlyTheRowsItTouches) {
    using Step = std::function<void(CountedItems&, ItemsListModel&)>;
    // `prepare` sets the starting state unlogged, `act` makes the change, and `told` is the whole
    // log in order, so an extra signal fails too.
    struct Case {
        const char* change;
        Step prepare;
        Step act;
        QStringList told;
    };
    const auto soldOutOnly = [](CountedItems&, ItemsListModel& list) { list.setOnlySoldOut(true); };
    const auto searchLomo = [](CountedItems&, ItemsListModel& list) {
        list.setQuery(QStringLiteral("lomo"));
    };
    // `product` is an index in the demonstration's products; for 2 and 3 it is also the row in the
    // unfiltered list.
    const auto makeAvailable = [](int product, bool available) {
        return [product, available](CountedItems& items, ItemsListModel&) {
            awaitTask(items.model.catalogue().setProductAvailable(DemoData::products()[product], available,
                                                                  marta()));
        };
    };
    // When the search narrows to the lomo at 3, rows go from the end: 4-10 first, which leaves 0-2
    // their numbers. Widening works from the front, 0-2 before the lomo and then 4-10 after it.
    // Under the sold-out filter the rows are the causa and "Queso", so a lomo sold out comes in
    // between them at 1. The totals are told when the causa becomes available, as the sold-out
    // count falls from 1 to 0. " LOMO " has the plain form "lomo", so `setQuery` stops before a
    // refresh.
    const QList<Case> cases{
        {"a count the back end answers",
         {},
         [](CountedItems& items, ItemsListModel&) {
             items.backend.counts.insert(QStringLiteral("p-chicha"), 2);
             items.model.notifyChanged();
         },
         {QStringLiteral("changed 6")}},
        {"a saving under way",
         {},
         [](CountedItems&, ItemsListModel& list) { list.setSaving(QStringLiteral("p-lomo"), true); },
         {QStringLiteral("changed 3")}},
        {"an option's saving",
         {},
         [](CountedItems&, ItemsListModel& list) { list.setSaving(QStringLiteral("o-queso"), true); },
         {QStringLiteral("changed 10")}},
        {"a product made available",
         {},
         makeAvailable(2, true),
         {QStringLiteral("changed 2"), QStringLiteral("totals")}},
        {"a product made available under the sold-out filter",
         soldOutOnly,
         makeAvailable(2, true),
         {QStringLiteral("removed 0"), QStringLiteral("totals")}},
        {"a product sold out under the sold-out filter",
         soldOutOnly,
         makeAvailable(3, false),
         {QStringLiteral("inserted 1"), QStringLiteral("totals")}},
        {"a narrower search",
         {},
         searchLomo,
         {QStringLiteral("removed 4-10"), QStringLiteral("removed 0-2")}},
        {"a wider search",
         searchLomo,
         [](CountedItems&, ItemsListModel& list) { list.setQuery(QString()); },
         {QStringLiteral("inserted 0-2"), QStringLiteral("inserted 4-10")}},
        {"the same search again",
         searchLomo,
         [](CountedItems&, ItemsListModel& list) { list.setQuery(QStringLiteral(" LOMO ")); },
         {}},
        {"a notification that changes nothing",
         {},
         [](CountedItems& items, ItemsListModel&) { items.model.notifyChanged(); },
         {}},
    };
    for (const Case& entry : cases) {
        CountedItems items{day.model.clock()};
        ItemsListModel list(items.model);
        if (entry.prepare) {
            entry.prepare(items, list);
        }
        // Connected after `prepare`, whose own signals would otherwise open the log.
        ItemsSignalLog log(list);
        entry.act(items, list);
        EXPECT_EQ(log.lines, entry.told) << entry.change;
    }
}

// A notification over the catalogue read last time changes no row; every change of what a row shows
// must still reach the rows, as the rows a list built afresh shows.
TEST_F(ItemsListModelTest, ANotificationOverAKeptCatalogueShowsEachChangeOfIt) {
    using KeptCatalogue = BackedModel<KeptCatalogueBackend>;
    struct Case {
        const char* change;
        std::function<void(KeptCatalogueBackend&)> act;
        QStringList told;
    };
    // With nothing changed, both lists are still shared with the model's and `followCatalogue`
    // returns before it builds a row. A new name or price leaves the row's identity alone, so row
    // 3 changes in place.
    const QList<Case> cases{
        {"nothing", [](KeptCatalogueBackend&) {}, {}},
        {"a product renamed",
         [](KeptCatalogueBackend& backend) {
             backend.changeProduct(3, [](Product::Fields& lomo) { lomo.name = QStringLiteral("Lomo fino"); });
         },
         {QStringLiteral("changed 3")}},
        {"a price changed",
         [](KeptCatalogueBackend& backend) {
             backend.changeProduct(3, [](Product::Fields& lomo) { lomo.price = Money(3900); });
         },
         {QStringLiteral("changed 3")}},
        {"a category renamed",
         [](KeptCatalogueBackend& backend) {
             // `starters` refers into the list about to be written, so the new category must be
             // built from it before `replace` runs. The id stays, and with it the rows' identity;
             // the shown section differs by its title, which makes `showRows` reset the model.
             const ProductCategory& starters = backend.keptCategories.at(0);
             backend.keptCategories.replace(0, ProductCategory(starters.id(), QStringLiteral("Piqueos"),
                                                               starters.color(), starters.sortOrder()));
         },
         {QStringLiteral("reset")}},
    };
    for (const Case& entry : cases) {
        KeptCatalogue kept{day.model.clock()};
        ItemsListModel list(kept.model);
        ItemsSignalLog log(list);
        entry.act(kept.backend);
        kept.model.notifyChanged();
        EXPECT_EQ(log.lines, entry.told) << entry.change;
        const ItemsListModel afresh(kept.model);
        // Equal keys mean equal lengths, which keeps `list.rowAt(row)` in range below.
        ASSERT_EQ(keys(list), keys(afresh)) << entry.change;
        for (int row = 0; row < afresh.rowCount(); ++row) {
            const ItemRow& shown = list.rowAt(row);
            EXPECT_TRUE(shown == afresh.rowAt(row))
                << entry.change << ": row " << row << " shows "
                << (shown.section.title + u'/' + shown.name + u'/' + shown.statusText()).toStdString();
        }
    }
}

} // namespace
} // namespace tepali::test
