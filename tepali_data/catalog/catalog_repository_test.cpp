/*
 * Runs the catalogue load against a temporary database: rows are written as JSON text, read back
 * through the mirror store and built into a snapshot. The same repository is loaded several times
 * while the rows change between loads, which shows that a load picks up new rows and that a failed
 * one leaves nothing behind.
 */
#include "tepali_data/catalog/catalog_repository.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/temporary_database.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;

class CatalogRepositoryTest : public ::testing::Test {
protected:
    // The order of these members matters: each is initialised from the one before it, and they are
    // destroyed in reverse, so the fixture lets go of the database before the temporary file.
    TemporaryDatabase file;
    std::shared_ptr<TepaliLocalDatabase> database = file.open();
    CatalogRepository repository{std::make_shared<MirrorStore>(database)};

    // Writing the same table and id again replaces the row, which the test uses to repair a
    // category. The closure holds copies of its arguments, and the write is awaited, so a later
    // load sees the row.
    void put(const QString& table, const QString& id, const Json& payload) {
        auto body = [database = database, table, id, payload](Transaction& transaction) {
            database->mirrorRows().upsert(transaction,
                                          MirrorRowsCompanion::insert(table, id, "b1", 1, dumpJson(payload)));
        };
        awaitTask(database->transaction(std::move(body)));
    }
};

TEST_F(CatalogRepositoryTest, LoadsTheMirrorAfreshAndFailsWholeOnABrokenRow) {
    put("businesses", "b1", {{"id", "b1"}, {"name", "Don Lucho"}});
    put("categories", "c1", {{"id", "c1"}, {"name", "Fondos"}, {"color", "#aa0000"}});
    put("products", "p1",
        {{"id", "p1"}, {"name", "Lomo saltado"}, {"category_id", "c1"}, {"price_cents", 2500}});
    put("dining_areas", "a1", {{"id", "a1"}, {"name", "Salón"}});
    put("dining_tables", "t1", {{"id", "t1"}, {"label", "Mesa 1"}, {"area_id", "a1"}});

    const CatalogSnapshot first = awaitTask(repository.load());
    EXPECT_EQ(first.businessName(), "Don Lucho");
    ASSERT_EQ(first.products().size(), 1);
    EXPECT_EQ(first.products()[0].price(), Money(2500));
    EXPECT_EQ(first.tables(), QList<TableSpot>{TableSpot("t1", "Mesa 1", "Salón")});

    // A category that lost its colour must not give a partial catalogue: the caller keeps `first`.
    put("categories", "c2", {{"id", "c2"}, {"name", "Bebidas"}});
    const auto error = awaitError<FormatError>(repository.load());
    // Stops the test here when no such error was raised, since the next line dereferences it.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), "Falta «color» en una fila del catálogo");
    EXPECT_EQ(first.categories().size(), 1);

    // Supplying the colour under the same id is enough for the next load to succeed with both
    // categories.
    put("categories", "c2", {{"id", "c2"}, {"name", "Bebidas"}, {"color", "#0000aa"}});
    EXPECT_EQ(awaitTask(repository.load()).categories().size(), 2);
}

} // namespace
} // namespace tepali
