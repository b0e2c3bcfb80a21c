/*
 * Runs the demonstration's back end attached to a model and checks what it answers against
 * DemoData and literal values. Tasks are driven to their end by awaitTask, or by awaitError where
 * a refusal is expected. GoogleTest builds a new fixture for each test, so stock and availability
 * set in one test do not reach the next. The list of Qt warnings is shared by the whole program
 * and is therefore emptied in SetUp.
 */
#include "apps/tepali_pos/data/demo/demo_backend.h"

#include <QStringList>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/demo/demo_data.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;
using test::BackedModel;

// Lives outside the fixture because a Qt message handler is a plain function pointer and cannot
// carry a fixture with it.
QStringList qtWarnings;

// Takes the place of the earlier handler and does not pass messages on, so a warning's text
// appears only in the failure that TearDown reports.
void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) {
        qtWarnings.append(message);
    }
}

/// The demonstration's back end, attached to its model, run headless; any Qt warning printed meanwhile fails
/// the test.
class DemoBackendTest : public ::testing::Test {
protected:
    // The fixture's members, the model among them, are built before SetUp, so recording covers the
    // test body and not their construction.
    void SetUp() override {
        qtWarnings.clear();
        m_previousHandler = qInstallMessageHandler(recordWarning);
    }
    void TearDown() override {
        // Puts the earlier handler back before checking, so the recording one does not outlive the
        // test even when the check fails.
        qInstallMessageHandler(m_previousHandler);
        EXPECT_TRUE(qtWarnings.isEmpty()) << qPrintable(qtWarnings.join(QLatin1Char('\n')));
    }

    // Has to equal the worker that verifyPin builds for the first PIN below, field by field, with
    // the label and permissions of the admin role.
    const PosWorker nora{QStringLiteral("w-nora"), QStringLiteral("Nora"), QStringLiteral("Administrador"),
                         defaultPermissions(BaseRole::admin), BaseRole::admin};
    test::BackedModel<DemoBackend> day{Clock::system()};
    // A reference into `day`, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    DemoBackend& backend = day.backend;

private:
    QtMessageHandler m_previousHandler = nullptr;
};

// ADD_FAILURE marks the test as failed but does not leave the function, so a product still has to
// be returned. The first one serves, which means the list must not be empty.
Product productOf(const QList<Product>& products, const QString& id) {
    for (const Product& product : products) {
        if (product.id() == id) {
            return product;
        }
    }
    ADD_FAILURE() << "no product " << qPrintable(id);
    return products.first();
}

// Besides the valid PINs, the cases hold a wrong one of full length and a valid one with its last
// digit missing, so a lookup that matched on the beginning of a PIN would fail here.
TEST_F(DemoBackendTest, EachPinSignsInItsWorker) {
    const struct {
        const char* pin;
        std::optional<PosWorker> worker;
    } cases[] = {
        {"7539", nora},
        {"8052", PosWorker(QStringLiteral("w-delia"), QStringLiteral("Delia"), QStringLiteral("Mozo"),
                           defaultPermissions(BaseRole::waiter), BaseRole::waiter)},
        {"9416", PosWorker(QStringLiteral("w-marta"), QStringLiteral("Marta"), QStringLiteral("Cajero"),
                           defaultPermissions(BaseRole::cashier), BaseRole::cashier)},
        {"0000", std::nullopt},
        {"753", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(awaitTask(backend.verifyPin(QString::fromLatin1(each.pin))), each.worker) << each.pin;
    }
}

TEST_F(DemoBackendTest, TheFixedContent) {
    EXPECT_TRUE(backend.isDemo());
    EXPECT_EQ(backend.deviceId(), QStringLiteral("equipo-demo"));
    EXPECT_EQ(backend.businessName(), QStringLiteral("Restaurante Demo"));
    EXPECT_EQ(backend.deviceNameOf(std::nullopt), QStringLiteral("Equipo de demostración"));
    EXPECT_EQ(backend.deviceNameOf(QStringLiteral("equipo-demo")), QStringLiteral("Equipo de demostración"));
    EXPECT_EQ(backend.deviceNameOf(QStringLiteral("caja-2")), QStringLiteral("otro equipo"));
    EXPECT_EQ(backend.workerName(QStringLiteral("w-marta")), QStringLiteral("Marta"));
    EXPECT_EQ(backend.workerName(QStringLiteral("w-nadie")), QStringLiteral("Trabajador"));
    EXPECT_TRUE(backend.hasActiveWaiter());
    EXPECT_EQ(backend.paymentMethods(), PaymentMethod::builtIn());
    // ASSERT rather than EXPECT, because first() in the next check must not be called on an empty
    // list.
    ASSERT_EQ(backend.discounts().size(), 1);
    EXPECT_EQ(backend.discounts().first().id(), QStringLiteral("d-frecuente"));
    EXPECT_EQ(backend.categories().size(), 4);
    // With nothing set in this run, laying the stock over the products must give back the fixed
    // products unchanged.
    EXPECT_EQ(backend.products(), DemoData::products());

    QStringList tableNames;
    for (const PosTable& table : backend.tables()) {
        tableNames.append(table.name);
    }
    // Lists compare by position, so this fixes the order of the tables as well as their names.
    EXPECT_EQ(tableNames, (QStringList{"Mesa 1", "Mesa 2", "Mesa 3", "Mesa 4", "Mesa 5", "Mesa 6",
                                       "Terraza 1", "Terraza 2"}));

    // These calls only have to complete. Asking to unlink leaves no trace, so the device still
    // reads as linked afterwards.
    awaitTask(backend.refresh());
    awaitTask(backend.unlinkOnServer(QStringLiteral("w-nora")));
    EXPECT_FALSE(awaitTask(backend.unlinkedOnServer()));
}

TEST_F(DemoBackendTest, CausaStartsSoldOutAndReadsAvailableOnceSet) {
    const Product causa = productOf(backend.products(), QStringLiteral("p-causa"));
    EXPECT_FALSE(causa.available());
    EXPECT_FALSE(causa.isSellable());

    awaitTask(backend.saveAvailability(causa, true, nora));
    // Reads the list again, because `causa` is a copy from before the change and still says sold
    // out.
    EXPECT_TRUE(productOf(backend.products(), QStringLiteral("p-causa")).isSellable());
    // A neighbouring product, second in the fixed list, must be untouched by a change meant for
    // another id.
    EXPECT_EQ(productOf(backend.products(), QStringLiteral("p-leche")), DemoData::products().at(1));
}

// "Normal" is an option of both the ceviche and the arroz: a stock set on the items screen must show
// on every dish that offers it, or the options sheet would sell what the other dish already used up.
TEST_F(DemoBackendTest, AnOptionsStockShowsOnEveryProductThatOffersIt) {
    const StockChange setNormal(StockTarget::option, QStringLiteral("o-normal"), QStringLiteral("Normal"),
                                StockMode::setTo, 7, QString());
    // Setting gives 7 whatever was there before. The following change adds -2 to that count, 7 - 2
    // = 5, which shows that an addition starts from the run's count and not from the fixed
    // product.
    EXPECT_EQ(awaitTask(backend.saveStock(setNormal, nora)), 7);
    const StockChange addNormal(StockTarget::option, QStringLiteral("o-normal"), QStringLiteral("Normal"),
                                StockMode::add, -2, QString());
    EXPECT_EQ(awaitTask(backend.saveStock(addNormal, nora)), 5);

    const QList<Product> products = backend.products();
    for (const char* id : {"p-ceviche", "p-arroz"}) {
        const auto normal =
            productOf(products, QString::fromLatin1(id)).findOption(QStringLiteral("o-normal"));
        // Ends the test before the next lines read an option that was not found.
        ASSERT_TRUE(normal) << id;
        EXPECT_EQ(normal->stockQty(), 5) << id;
        EXPECT_EQ(normal->name(), QStringLiteral("Normal"));
    }
    // The lomo does not offer this option, so it must still equal its fixed entry.
    EXPECT_EQ(productOf(products, QStringLiteral("p-lomo")), DemoData::products().at(3));

    const StockChange addLomo(StockTarget::product, QStringLiteral("p-lomo"), QStringLiteral("Lomo saltado"),
                              StockMode::add, 3, QString());
    // No count has been set for the lomo, so the addition starts from zero: 0 + 3 = 3.
    EXPECT_EQ(awaitTask(backend.saveStock(addLomo, nora)), 3);
    EXPECT_EQ(productOf(backend.products(), QStringLiteral("p-lomo")).stockQty(), 3);
}

TEST_F(DemoBackendTest, AStockChangeOfAnUnknownIdIsRefused) {
    // Products and options are looked up in separate branches of saveStock, and both must end in
    // the same refusal.
    for (const StockTarget target : {StockTarget::product, StockTarget::option}) {
        const StockChange change(target, QStringLiteral("x-nada"), QStringLiteral("Nada"), StockMode::setTo,
                                 4, QString());
        const auto refusal = awaitError<PosActionException>(backend.saveStock(change, nora));
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message(), QStringLiteral("No se encontró el producto"));
    }
    // A refused change must not leave a count behind.
    EXPECT_EQ(backend.products(), DemoData::products());
}

// Nothing in the demonstration counts stock, so a save or a void must leave the catalogue as it was
// rather than invent counts for dishes that never had one.
TEST_F(DemoBackendTest, PersistingASaveOrAVoidChangesNoOverlay) {
    const QDateTime at = day.model.clock()->now();
    // Both the dish and its chosen option use ids from the fixed catalogue, so persist could find
    // them; the products stay equal because it skips what has no tracked stock.
    const TicketItem ceviche(TicketItem::Fields{
        .id = QStringLiteral("i1"),
        .productId = QStringLiteral("p-ceviche"),
        .name = QStringLiteral("Ceviche clásico"),
        .unitPrice = Money(3200),
        .quantity = 2,
        .selections = {SelectedOption(QStringLiteral("m-picante"), QStringLiteral("Picante"),
                                      QStringLiteral("o-normal"), QStringLiteral("Normal"), Money(0))},
        .status = ItemStatus::sent,
        .sentAt = at});
    const Ticket saved(Ticket::Fields{.id = QStringLiteral("t1"), .items = {ceviche}, .tableIds = {"t-1"}});
    awaitTask(backend.persist(TicketSaved(saved, saved.items(), true, at, std::nullopt)));
    EXPECT_EQ(backend.products(), DemoData::products());

    // The void produces a separate ticket and leaves `saved` as it was, and its event is persisted
    // after the save, as in a real run.
    const Ticket voided = saved.voidTicket(at, QStringLiteral("w-nora"), QStringLiteral("Se fue el cliente"));
    awaitTask(backend.persist(
        TicketVoided(voided, voided.items(), QStringLiteral("w-nora"), at, std::nullopt, {})));
    EXPECT_EQ(backend.products(), DemoData::products());
}

} // namespace
} // namespace tepali
