/*
 * Exercises the printer settings and the cash drawer through the model, on the scripted back end
 * and on one whose drawer never answers. Tests usually put a printer list into the back end with
 * `keepStoredPrinters`, run one action and read the model's list or roles back. The tables
 * describe the rules that hold between printers: who takes orders, who prints receipts and which
 * drawer opens. Refusals are compared by their full text, since that is what the user reads.
 */
#include "apps/tepali_pos/data/printing/pos_printers.h"

#include <functional>
#include <memory>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/async/signal_wait.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace test;

// `orders` sets `isDefault`, the flag that makes a printer take kitchen orders. Without
// `categories` the printer has no limit. The name and host are filled in so that a printer built
// here passes the checks made on saving.
PrinterConfig printer(const char* id, bool orders = false, bool receipts = false, bool drawer = false,
                      std::optional<QStringList> categories = std::nullopt) {
    return PrinterConfig(PrinterConfig::Fields{.id = QString::fromUtf8(id),
                                               .name = QStringLiteral("Impresora ") + QString::fromUtf8(id),
                                               .host = QStringLiteral("192.168.1.50"),
                                               .isDefault = orders,
                                               .categories = std::move(categories),
                                               .forReceipts = receipts,
                                               .cashDrawer = drawer});
}

/// Each printer as "id" followed by its roles: "+o" orders, "+r" receipts, "+d" drawer, "[c…]" its
/// category limit.
QStringList rolesOf(const QList<PrinterConfig>& printers) {
    // Keeps the order of the list, so a comparison also catches a printer that moved. Order
    // printer "b" limited to one category reads "b+o[c-bebidas]".
    QStringList roles;
    for (const PrinterConfig& p : printers) {
        QString text = p.id();
        text += p.isDefault() ? QStringLiteral("+o") : QString();
        text += p.forReceipts() ? QStringLiteral("+r") : QString();
        text += p.cashDrawer() ? QStringLiteral("+d") : QString();
        // No value means no limit and prints nothing, while an empty list would show as "[]".
        if (p.categories()) {
            text += QStringLiteral("[") + p.categories()->join(QLatin1Char(',')) + QStringLiteral("]");
        }
        roles.append(text);
    }
    return roles;
}

/// A drawer whose pulse is still on its way when the model is destroyed.
class SlowDrawerBackend : public DemoBackend {
public:
    // Nothing renames `m_gate`, so its signal never comes and the pulse stays suspended for as
    // long as the back end lives.
    QCoro::Task<> sendCashDrawerPulse(PrinterConfig /*printer*/) override {
        co_await signalOf(&m_gate, &QObject::objectNameChanged);
    }

private:
    // A plain `QObject` is enough, because `objectNameChanged` is a signal it already has.
    QObject m_gate;
};

// Opens no cash, unlike the papers' fixture: the settings and the drawer are expected to work
// without a session.
class PrinterListTest : public ::testing::Test {
protected:
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(limaAt(13));
    BackedModel<ScriptedBackend> day{clock};
    PosData& model = day.model;
};

// Each case stores `before`, runs one setting and compares the whole list. The rules shown: while
// there are printers one of them takes orders, at most one is flagged for receipts and one for the
// drawer, and the only order printer has no category limit.
TEST_F(PrinterListTest, TheListKeepsOneOrderPrinterAndOneFlagOfEachKind) {
    using Step = std::function<QCoro::Task<>(PosData&)>;
    const QStringList barOnly{QStringLiteral("c-bebidas")};
    const struct {
        const char* name;
        QList<PrinterConfig> before;
        // Takes the model as an argument, so the steps need not capture the fixture.
        Step step;
        QStringList after;
    } cases[] = {
        {"the first printer takes orders though unticked",
         {},
         [](PosData& m) { return m.printers().savePrinter(printer("a"), nora()); },
         {"a+o"}},
        {"a second printer without orders adds no order printer",
         {printer("a", true)},
         [](PosData& m) { return m.printers().savePrinter(printer("b"), nora()); },
         {"a+o", "b"}},
        {"a second receipt flag clears the first",
         {printer("a", true, true)},
         [](PosData& m) { return m.printers().savePrinter(printer("b", false, true), nora()); },
         {"a+o", "b+r"}},
        {"a second drawer flag clears the first",
         {printer("a", true, false, true)},
         [](PosData& m) { return m.printers().savePrinter(printer("b", false, false, true), nora()); },
         {"a+o", "b+d"}},
        {"saving a printer again replaces it in place",
         {printer("a", true), printer("b")},
         [](PosData& m) { return m.printers().savePrinter(printer("a", false, true), nora()); },
         {"a+o+r", "b"}},
        {"a lone order printer loses its category limit",
         {printer("a", true), printer("b")},
         [barOnly](PosData& m) {
             // With "a" as the only order printer, a limit to c-bebidas would leave the other
             // categories without a printer, so the limit is dropped and the setting still
             // succeeds.
             return m.printers().setPrinterOrders(QStringLiteral("a"), barOnly, true, nora());
         },
         {"a+o", "b"}},
        {"with two order printers the limit stays",
         {printer("a", true), printer("b", true)},
         [barOnly](PosData& m) {
             // Here "a" still takes everything, so "b" can keep its limit.
             return m.printers().setPrinterOrders(QStringLiteral("b"), barOnly, true, nora());
         },
         {"a+o", "b+o[c-bebidas]"}},
        {"handing orders over",
         {printer("a", true), printer("b", true)},
         [](PosData& m) {
             // Allowed because "b" also takes orders; when no other printer does, the same call is
             // refused.
             return m.printers().setPrinterOrders(QStringLiteral("a"), std::nullopt, false, nora());
         },
         {"a", "b+o"}},
        {"removing the only order printer promotes the first left",
         {printer("a"), printer("b", true), printer("c")},
         [](PosData& m) { return m.printers().removePrinter(QStringLiteral("b"), nora()); },
         {"a+o", "c"}},
        {"the receipt printer is chosen alone",
         {printer("a", true, true), printer("b")},
         [](PosData& m) { return m.printers().setReceiptPrinter(QStringLiteral("b"), nora()); },
         {"a+o", "b+r"}},
        {"an unknown receipt printer clears every flag",
         {printer("a", true, true), printer("b")},
         [](PosData& m) { return m.printers().setReceiptPrinter(QStringLiteral("x"), nora()); },
         {"a+o", "b"}},
    };
    for (const auto& c : cases) {
        // The list is stored before the spy exists, so a notice caused by storing it is not
        // counted.
        day.backend.keepStoredPrinters(c.before);
        const QSignalSpy changes(&model, &PosData::changed);
        awaitTask(c.step(model));
        EXPECT_EQ(rolesOf(model.printers().list()), c.after) << c.name;
        // Must be one even when a step alters two printers, as when the receipt flag moves from
        // "a" to "b".
        EXPECT_EQ(changes.count(), 1) << c.name << ": each setting is a change of the model";
    }
}

// Receipts go to the flagged printer, else to the first order printer without a limit, else to the
// first order printer. The drawer has no such fallback: a printer needs the flag, and the receipt
// printer's drawer wins over one listed earlier, as "b" does over "a" when both have it.
TEST_F(PrinterListTest, RolesFollowTheFlagsAndFallBackToTheKitchenPrinter) {
    const QStringList barOnly{QStringLiteral("c-bebidas")};
    const struct {
        const char* name;
        QList<PrinterConfig> printers;
        std::optional<QString> receipts;
        std::optional<QString> drawer;
    } cases[] = {
        {"no printers", {}, std::nullopt, std::nullopt},
        {"the flagged receipt printer",
         {printer("a", true), printer("b", false, true)},
         QStringLiteral("b"),
         std::nullopt},
        {"unflagged: the order printer without a limit",
         {printer("a", true, false, false, barOnly), printer("b", true)},
         QStringLiteral("b"),
         std::nullopt},
        {"unflagged, every order printer limited: the first",
         {printer("a", true, false, false, barOnly), printer("b", true, false, false, barOnly)},
         QStringLiteral("a"),
         std::nullopt},
        {"the drawer on the receipt printer",
         {printer("a", true, false, true), printer("b", false, true, true)},
         QStringLiteral("b"),
         QStringLiteral("b")},
        {"the drawer elsewhere",
         {printer("a", true, false, true), printer("b", false, true)},
         QStringLiteral("b"),
         QStringLiteral("a")},
    };
    for (const auto& c : cases) {
        day.backend.keepStoredPrinters(c.printers);
        const auto receipts = model.printers().receiptPrinter();
        const auto drawer = model.printers().drawerPrinter();
        // Reduces each printer to its id, so that "no printer" and "which printer" are compared in
        // one step.
        EXPECT_EQ(receipts ? std::optional<QString>(receipts->id()) : std::nullopt, c.receipts) << c.name;
        EXPECT_EQ(drawer ? std::optional<QString>(drawer->id()) : std::nullopt, c.drawer) << c.name;
        EXPECT_EQ(model.printers().hasCashDrawer(), c.drawer.has_value()) << c.name;
        // Marta's answer follows the presence of a drawer; Delia's stays false even with one,
        // because her role lacks the permission.
        EXPECT_EQ(model.printers().canOpenCashDrawer(marta()), c.drawer.has_value()) << c.name;
        EXPECT_FALSE(model.printers().canOpenCashDrawer(delia())) << c.name;
    }
}

// The printers stored here matter to two cases: "a" is the only one taking orders, so it cannot
// give them up, and "b" takes none until it is told to.
TEST_F(PrinterListTest, SettingsAreRefusedWithTheirReasonAndChangeNothing) {
    day.backend.keepStoredPrinters({printer("a", true), printer("b")});
    const QList<PrinterConfig> before = model.printers().list();
    // A name made only of spaces counts as missing.
    PrinterConfig unnamed(PrinterConfig::Fields{
        .id = QStringLiteral("c"), .name = QStringLiteral("  "), .host = QStringLiteral("192.168.1.50")});
    // Leaves out the connection, so the default applies, which is the one that asks for an IP
    // address.
    PrinterConfig networkWithoutHost(
        PrinterConfig::Fields{.id = QStringLiteral("c"), .name = QStringLiteral("Cocina")});
    // The printer name is a single space, which is refused like an empty one.
    PrinterConfig windows(PrinterConfig::Fields{.id = QStringLiteral("c"),
                                                .name = QStringLiteral("Cocina"),
                                                .connection = PrinterConnection::windows,
                                                .windowsPrinter = QStringLiteral(" ")});
    PrinterConfig bluetooth(PrinterConfig::Fields{.id = QStringLiteral("c"),
                                                  .name = QStringLiteral("Cocina"),
                                                  .connection = PrinterConnection::bluetooth});
    // An empty list means that no category was ticked and is refused; no value means no limit.
    const QStringList none;
    using Step = std::function<QCoro::Task<>()>;
    const struct {
        Step step;
        const char* refusal;
    } cases[] = {
        {[&] { return model.printers().savePrinter(printer("c"), marta()); },
         "Tu rol no permite configurar impresoras"},
        {[&] { return model.printers().removePrinter(QStringLiteral("a"), marta()); },
         "Tu rol no permite configurar impresoras"},
        {[&] { return model.printers().setReceiptPrinter(QStringLiteral("a"), marta()); },
         "Tu rol no permite configurar impresoras"},
        {[&] { return model.printers().setReceiptPrintMode(ReceiptPrintMode::always, marta()); },
         "Tu rol no permite configurar impresoras"},
        {[&] { return model.printers().savePrinter(unnamed, nora()); },
         "Ponle un nombre a la impresora, por ejemplo «Cocina»"},
        {[&] { return model.printers().savePrinter(networkWithoutHost, nora()); },
         "Escribe la dirección IP de la impresora"},
        {[&] { return model.printers().savePrinter(windows, nora()); }, "Elige la impresora de Windows"},
        {[&] { return model.printers().savePrinter(bluetooth, nora()); }, "Elige la impresora Bluetooth"},
        {[&] { return model.printers().setPrinterOrders(QStringLiteral("b"), none, true, nora()); },
         "Elige al menos una categoría, o «Todo lo demás»"},
        {[&] { return model.printers().setPrinterOrders(QStringLiteral("a"), std::nullopt, false, nora()); },
         "Es la única impresora de comandas: marca otra antes de quitarle las comandas"},
        {[&]() -> QCoro::Task<> {
             // This task carries a list, so a small coroutine awaits it and drops the result to
             // fit `Step`. Its captures live in the closure held by `cases`, which outlasts the
             // await; a temporary lambda would leave them dangling.
             auto listed = model.printers().installedWindowsPrinters();
             co_await std::move(listed);
         },
         "La demostración no usa impresoras de Windows: agrega la impresora en el equipo vinculado"},
        {[&]() -> QCoro::Task<> {
             auto paired = model.printers().pairedBluetoothPrinters();
             co_await std::move(paired);
         },
         "La demostración no usa Bluetooth: agrega la impresora en el equipo vinculado"},
        {[&] { return model.printers().testPrinter(printer("a")); },
         "La demostración no imprime: prueba la impresora en el equipo vinculado"},
    };
    for (const auto& c : cases) {
        const auto refused = awaitError<PosActionException>(c.step());
        ASSERT_TRUE(refused) << c.refusal;
        EXPECT_EQ(refused->message(), QString::fromUtf8(c.refusal));
    }
    // Checked after the loop, so one comparison covers every refused setting. `ask` is the mode
    // the model starts with, which shows that Marta's `always` was not kept.
    EXPECT_EQ(model.printers().list(), before);
    EXPECT_EQ(model.printers().receiptPrintMode(), ReceiptPrintMode::ask);
}

// Walks through the three answers: no drawer on this device, a drawer but a role that may not open
// it, and success. Marta makes the first attempt, so only the missing drawer can be the cause.
TEST_F(PrinterListTest, TheDrawerOpensOnRequestInTheDemonstration) {
    const auto missing = awaitError<PosActionException>(model.printers().openCashDrawer(marta()));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->message(), QStringLiteral("Este equipo no tiene gaveta: actívala en Configuración → "
                                                 "Impresoras, en la impresora que la tiene conectada"));
    day.backend.keepStoredPrinters({printer("a", true, true, true)});
    const auto refused = awaitError<PosActionException>(model.printers().openCashDrawer(delia()));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), QStringLiteral("Tu rol no permite abrir la gaveta"));
    // The task returns the message to show, worded so that nobody expects a real drawer to move.
    EXPECT_EQ(awaitTask(model.printers().openCashDrawer(marta())),
              QStringLiteral("Gaveta abierta (demostración)"));
}

// The opening was audited by the destroyed model once the pulse had gone out.
TEST(DrawerTest, AModelDestroyedDuringThePulseAuditsNothing) {
    // Built by hand instead of with the fixture, because the test has to destroy the model
    // halfway.
    auto owned = std::make_unique<SlowDrawerBackend>();
    // Taken before ownership moves into the model, and not to be used once the model is reset.
    SlowDrawerBackend& backend = *owned;
    auto model = std::make_unique<PosData>(std::move(owned), std::make_shared<FixedClock>(limaAt(13)));
    backend.keepStoredPrinters({printer("a", true, true, true)});
    // A QCoro task starts running when it is called, so the opening is already waiting on the
    // pulse when the model goes away.
    auto opening = model->printers().openCashDrawer(marta());
    // Disposed first and then destroyed, while `opening` is still held here and outlives both.
    model->dispose();
    model.reset();
    // The task must end with an error rather than go on to the audit, which would use a model that
    // no longer exists.
    const auto gone = awaitError<StateError>(std::move(opening));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->message(), "Se cerró el punto de venta antes de terminar: inténtalo otra vez");
}

// Even with an order printer stored there is nothing to reprint, waiting or failed, whereas
// receipts can be printed although no printer is flagged for them.
TEST_F(PrinterListTest, TheDemonstrationHasNoKitchenPapers) {
    day.backend.keepStoredPrinters({printer("a", true)});
    EXPECT_FALSE(model.printers().canReprintKitchen());
    EXPECT_EQ(model.printers().pendingPrints(), 0);
    EXPECT_EQ(model.printers().failedPrints(), 0);
    EXPECT_TRUE(model.printers().canPrintReceipts());
}

} // namespace
} // namespace tepali
