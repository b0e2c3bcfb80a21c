/*
 * Runs the unlinking of a device through the real model over a back end whose kitchen link, print
 * queue and server answers each case sets in advance. A case sets the back end's public fields,
 * starts the unlink or asks one of its local checks, and then reads the refusal text, the losses
 * or the calls the back end recorded. Together the cases fix the order of the steps: permission
 * first, then the demonstration and the half-built ticket, then the preparation, then the upload
 * blocker and the server. Messages are compared word for word, so a change of wording in the model
 * has to be made here as well.
 */
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/device/device_unlinking.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/async/signal_wait.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace test;

/// A linked device whose kitchen link, print queue and server answers each case sets. Told where
/// to stop, it stops in that step of the unlink until it is destroyed, as when the program closes
/// meanwhile.
class UnlinkingBackend : public DemoBackend {
public:
    // The two waits in which a case can leave the unlink hanging; without a value in `stopsAt`
    // both steps finish at once.
    enum class Stop { preparing, askingServer };

    KitchenConnection kitchen;
    int unprinted = 0;
    std::optional<QString> uploadBlocker;
    bool serverUnlinked = false;
    // Counts the calls of `prepareUnlink`, so that a case can tell a refusal before the
    // preparation (0) from one after it (1).
    int prepared = 0;
    // The worker id of each `unlinkOnServer` call in order; empty means that the server was never
    // told to unlink.
    QStringList unlinkedBy;
    /// In the server's step it stops while asking, and the server then answers that the device is
    /// unlinked.
    std::optional<Stop> stopsAt;

    // The demonstration refuses to unlink at all, so this back end must not pass for one or the
    // later steps would never be reached.
    bool isDemo() const override { return false; }
    KitchenConnection kitchenConnection() const override { return kitchen; }
    int pendingPrints() const override { return unprinted; }
    QCoro::Task<> prepareUnlink() override {
        ++prepared;
        if (stopsAt == Stop::preparing) {
            // Nothing here renames the gate, so the awaited signal never comes and the step stays
            // suspended until the gate is destroyed with the back end.
            co_await signalOf(&m_gate, &QObject::objectNameChanged);
        }
    }
    std::optional<QString> unlinkUploadBlocker() const override { return uploadBlocker; }
    QCoro::Task<bool> unlinkedOnServer() override {
        if (stopsAt == Stop::askingServer) {
            co_await signalOf(&m_gate, &QObject::objectNameChanged);
            // Reached only once the wait has ended. Answering true is the harder case: it lifts
            // the upload blocker, so an unlink that went on from here would not be halted by that
            // refusal.
            co_return true;
        }
        co_return serverUnlinked;
    }
    QCoro::Task<> unlinkOnServer(QString workerId) override {
        unlinkedBy.append(workerId);
        co_return;
    }

private:
    // Declared last, so it is destroyed before the other fields of this class, which still exist
    // while its wait ends.
    QObject m_gate;
};

// Takes the task over and gives the text of its refusal. An empty text means that no
// `PosActionException` came, so a comparison with an expected message then fails.
QString refusalOf(QCoro::Task<>&& task) {
    const auto refusal = awaitError<PosActionException>(std::move(task));
    return refusal ? refusal->message() : QString();
}

// The unlink went on in the destroyed model; had it answered, the caller would have wiped the file.
TEST(UnlinkTest, AModelDestroyedDuringTheUnlinkUnlinksNothing) {
    for (const bool preparing : {true, false}) {
        auto leaving = std::make_unique<UnlinkingBackend>();
        leaving->stopsAt =
            preparing ? UnlinkingBackend::Stop::preparing : UnlinkingBackend::Stop::askingServer;
        // With this blocker an unlink that went on after the preparation would end in the upload
        // refusal, a different error from the `StateError` expected below.
        leaving->uploadBlocker = QStringLiteral("Queda 1 cambio por subir al servidor");
        auto model = std::make_unique<PosData>(std::move(leaving), std::make_shared<FixedClock>(limaAt(12)));
        // The task is kept and not awaited yet: the unlink has to be under way when the model
        // goes.
        auto unlinking = model->unlinking().unlinkDevice(nora());
        model->dispose();
        // The model owns the back end, so this also destroys the gate and ends the wait the unlink
        // was stopped in.
        model.reset();
        const auto gone = awaitError<StateError>(std::move(unlinking));
        // The message is read through `gone`, so the case has to end here when no error came; the
        // printed flag tells which of the two stops failed.
        ASSERT_TRUE(gone) << preparing;
        EXPECT_EQ(gone->message(), "Se cerró el punto de venta antes de terminar: inténtalo otra vez");
    }
}

// Marta lacks the permission and reads about that, although the demonstration would refuse her
// too; only Nora, who has it, gets as far as the second refusal.
TEST(UnlinkTest, TheDemonstrationRefusesAfterThePermission) {
    PosData model{std::make_unique<DemoBackend>(), std::make_shared<FixedClock>(limaAt(12))};
    EXPECT_EQ(refusalOf(model.unlinking().unlinkDevice(marta())),
              "Marta no tiene permiso para desvincular este equipo");
    EXPECT_EQ(refusalOf(model.unlinking().unlinkDevice(nora())), "La demostración no se desvincula");
}

TEST(UnlinkTest, AHalfBuiltTicketRefusesBeforeAnyUpload) {
    const QString halfBuilt =
        "Hay una cuenta a medio armar en Ventas: guárdala, cóbrala o vacíala antes de desvincular";
    BackedModel<UnlinkingBackend> day{std::make_shared<FixedClock>(limaAt(12))};
    PosData& model = day.model;
    // A ticket with one line that was never saved, so nothing of it has reached the kitchen.
    model.tickets().editor().setTicket(
        takeAway(QStringLiteral("nueva"), {lineOf(QStringLiteral("p-aji"), "l1")}));
    EXPECT_EQ(refusalOf(model.unlinking().unlinkDevice(nora())), halfBuilt);
    // No preparation ran, which shows that the local check comes before the back end is asked for
    // anything.
    EXPECT_EQ(day.backend.prepared, 0);

    const Ticket saved = awaitTask(model.tickets().saveToTable(
        dineIn(QStringLiteral("cuenta"), {"t-1"}, {lineOf(QStringLiteral("p-aji"), "l1")}), delia()));
    // The same line no longer blocks once the ticket was saved to its table: having lines is not
    // enough, some of them must still be unsent.
    model.tickets().editor().setTicket(saved);
    EXPECT_EQ(model.unlinking().unlinkLocalBlocker(), std::nullopt)
        << "every line already went to the kitchen";
    // One new line, `l2`, on top of the saved one makes the ticket half-built again.
    model.tickets().editor().setTicket(saved.addItem(lineOf(QStringLiteral("p-limonada"), "l2")));
    EXPECT_EQ(model.unlinking().unlinkLocalBlocker(), halfBuilt);
    // A new ticket without lines holds nothing that could be lost, so it does not block.
    model.tickets().editor().setTicket(takeAway(QStringLiteral("vacía"), {}));
    EXPECT_EQ(model.unlinking().unlinkLocalBlocker(), std::nullopt);
}

TEST(UnlinkTest, KitchenOrdersOnTheirWayBlockOnlyWhileTheLinkLives) {
    // Waiting orders block while the link is connected or searching, since they may still arrive.
    // With the kitchen unreachable or absent, waiting for them could last forever, so the same 3
    // orders block under `searching` and not under `unreachable`.
    const struct {
        KitchenLinkStatus status;
        int waiting;
        // The whole text is expected because one order and several differ in more than the number:
        // "espera a que llegue" against "lleguen".
        std::optional<QString> blocker;
    } cases[] = {
        {KitchenLinkStatus::connected, 0, std::nullopt},
        {KitchenLinkStatus::connected, 1,
         "Hay 1 comanda esperando a Velkora: espera a que llegue antes de desvincular"},
        {KitchenLinkStatus::searching, 3,
         "Hay 3 comandas esperando a Velkora: espera a que lleguen antes de desvincular"},
        {KitchenLinkStatus::unreachable, 3, std::nullopt},
        {KitchenLinkStatus::noKitchen, 2, std::nullopt},
    };
    for (const auto& each : cases) {
        BackedModel<UnlinkingBackend> day{std::make_shared<FixedClock>(limaAt(12))};
        PosData& model = day.model;
        day.backend.kitchen = KitchenConnection{.status = each.status,
                                                .peerName = {},
                                                .endpoint = {},
                                                .manualAddress = {},
                                                .waiting = each.waiting};
        EXPECT_EQ(model.unlinking().unlinkLocalBlocker(), each.blocker)
            << toString(each.status).toStdString();
    }
}

// The same model goes through three attempts: blocked, blocked but already unlinked on the server,
// and without any blocker.
TEST(UnlinkTest, TheUploadBlockerHoldsUnlessTheServerAlreadyUnlinked) {
    const QString waiting =
        "Quedan 3 cambios por subir al servidor: conéctate a internet y espera a que se suban";
    BackedModel<UnlinkingBackend> day{std::make_shared<FixedClock>(limaAt(12))};
    PosData& model = day.model;
    day.backend.uploadBlocker = waiting;
    EXPECT_EQ(refusalOf(model.unlinking().unlinkDevice(nora())), waiting);
    // The upload blocker is consulted after the preparation, so a refused attempt has already
    // prepared once but has not told the server.
    EXPECT_EQ(day.backend.prepared, 1);
    EXPECT_TRUE(day.backend.unlinkedBy.isEmpty());

    day.backend.serverUnlinked = true;
    awaitTask(model.unlinking().unlinkDevice(nora()));
    // The blocker is still set, yet the unlink goes through because the server answers that the
    // device is unlinked; the server step runs all the same, with the id of the worker who asked.
    EXPECT_EQ(day.backend.unlinkedBy, QStringList{nora().id()});

    day.backend.uploadBlocker.reset();
    day.backend.serverUnlinked = false;
    awaitTask(model.unlinking().unlinkDevice(nora()));
    // The ordinary path adds the second entry to the list kept since the attempt before.
    EXPECT_EQ(day.backend.unlinkedBy.size(), 2);
}

// Losses list kitchen orders first and papers second, and a count of zero gives no line: 2 orders
// and 0 papers yield one text, and nothing waiting yields an empty list.
TEST(UnlinkTest, LossesCountKitchenOrdersAndPapers) {
    const struct {
        int waiting;
        int unprinted;
        QStringList losses;
    } cases[] = {
        {0, 0, {}},
        {1, 1, {"1 comanda que no llegó a Velkora", "1 papel sin imprimir"}},
        {2, 0, {"2 comandas que no llegaron a Velkora"}},
        {0, 5, {"5 papeles sin imprimir"}},
    };
    for (const auto& each : cases) {
        BackedModel<UnlinkingBackend> day{std::make_shared<FixedClock>(limaAt(12))};
        PosData& model = day.model;
        // With the kitchen unreachable the waiting orders do not block the unlink, so they have to
        // be reported as losses instead.
        day.backend.kitchen = KitchenConnection{.status = KitchenLinkStatus::unreachable,
                                                .peerName = {},
                                                .endpoint = {},
                                                .manualAddress = {},
                                                .waiting = each.waiting};
        day.backend.unprinted = each.unprinted;
        EXPECT_EQ(model.unlinking().unlinkLosses(), each.losses);
    }
}

TEST(UnlinkTest, AKitchenAddressMustReadAsAnAddress) {
    PosData model{std::make_unique<DemoBackend>(), std::make_shared<FixedClock>(limaAt(12))};
    EXPECT_EQ(refusalOf(model.kitchen().setKitchenAddress(QStringLiteral("cocina principal"))),
              "Escribe la dirección como aparece en Velkora, por ejemplo 192.168.1.50");
    // Blanks around a valid address are accepted, as they easily come along when it is typed or
    // pasted.
    awaitTask(model.kitchen().setKitchenAddress(QStringLiteral(" 192.168.1.50 ")));
    // An empty address is accepted too, unlike a text that does not read as an address.
    awaitTask(model.kitchen().setKitchenAddress(QString()));
}

} // namespace
} // namespace tepali
