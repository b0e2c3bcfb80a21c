/*
 * Runs the point of sale's start-up with the real linked model against a test business on
 * loopback. A test either links the device through its link screen or prepares the encrypted file
 * beforehand, then waits for a start-up stage and checks the page, the statuses and the model.
 * Runs within one test share the business, the credentials and the file, which is how a second
 * start finds what the first one stored. The model's back end is reached through a pointer that
 * the opening callback fills, so it can be used only after a model has been opened.
 */
#include "apps/tepali_pos/startup/pos_startup.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/shell/pos_flow.h"
#include "apps/tepali_pos/data/linked/linked_backend.h"
#include "apps/tepali_pos/data/testing/linked_pos.h"
#include "apps/tepali_pos/signin/pin_screen.h"
#include "apps/tepali_pos/startup/open_linked_device.h"
#include "tepali_data/testing/silent_kitchen_scanner.h"
#include "apps/tepali_pos/startup/testing/startup_fixture.h"
#include "tepali_data/backend/backend_client.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/database/transaction.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/secrets/database_key_store.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/fake_device_link.h"
#include "tepali_data/testing/memory_session_store.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

using namespace std::chrono_literals;
using test::awaitTask;
using test::Fault;
using test::LinkedBusiness;
using Stage = PosStartup::Stage;

// SetUp() registers this account as the owner and linkThroughTheScreen() types it, so both places
// must use the same pair.
const QString kEmail = QStringLiteral("rosa@example.com");
const QString kPassword = QStringLiteral("secreto1");
// A fault on this path holds back or breaks the configuration download as a whole: with products
// dropped, no staff arrives either.
const QString kPosProducts = QStringLiteral("/rest/v1/products");
const QString kPosOffline = QStringLiteral("Sin internet: se usan los datos guardados en este equipo");

/// A linked build's start-up opening the real model over the test business on loopback: its
/// database in a private folder, its key in memory.
class PosStartupLinkedTest : public test::StartupTest {
protected:
    // The owner has to exist on the server before the link form signs in with the account, and the
    // client is initialized before start-up receives it.
    void SetUp() override {
        StartupTest::SetUp();
        awaitTask(client->initialize());
        test::addBusinessMember(business.server, LinkedBusiness::businessId,
                                QStringLiteral("Cevichería Rosa"), kEmail, kPassword,
                                QStringLiteral("owner"));
    }

    // Gives start-up the same clock as the client and the business, so they agree on the time. The
    // printer platform is left empty and the kitchen scanner is a test one.
    PosStartup& start() {
        PosStartupOptions options;
        options.clock = business.clock;
        LinkedDeviceOptions linked;
        linked.printerPlatform = {};
        linked.kitchenScanner = silentKitchenScanner();
        // The callback notes the address of each back end as it is built, and a later opening
        // overwrites the earlier one. The pointer owns nothing, so it must not be used after
        // start-up has disposed of that model.
        options.openLinked =
            openLinkedDevice(std::move(linked), [this](LinkedBackend& built) { openedBackend = &built; });
        return StartupTest::start(client, std::move(options));
    }

    // A missing label gives a null string, so a comparison with the expected text fails normally
    // instead of crashing. Visibility is not checked.
    QString text(const QString& key) const {
        const auto* label = startup->findChild<QLabel*>(key);
        return label ? label->text() : QString();
    }

    /// Links the device through its link screen with the owner's account.
    void linkThroughTheScreen() {
        waitForStage(Stage::link);
        fillLink(kEmail, kPassword);
        driver.tap(QStringLiteral("vincular-equipo"));
        waitForStage(Stage::ready);
    }

    /// Types a PIN on the pad's keys, as a worker does.
    void typePin(const QString& pin) {
        // The key names end in the digit itself: "1234" taps pin-tecla-1, pin-tecla-2, pin-tecla-3
        // and pin-tecla-4 in turn.
        for (const QChar digit : pin) {
            driver.tap(QStringLiteral("pin-tecla-") + digit);
        }
    }

    /// The back end of the model start-up opened last.
    LinkedBackend& backend() const { return *openedBackend; }

    /// Runs `sql` on the device's file, with the key start-up keeps, while no start-up has it open.
    void executeInFile(const QString& sql) {
        // The close is awaited so that a start() that follows finds the file released and the
        // change already in it.
        auto database = openFile();
        auto body = [sql](Transaction& transaction) { transaction.execute(sql); };
        awaitTask(database->transaction(std::move(body)));
        awaitTask(database->close());
    }

    // Whoever comes first creates the key and later callers read it back from the same
    // credentials. A file prepared here before start() can therefore be opened by start-up.
    std::shared_ptr<TepaliLocalDatabase> openFile() {
        auto key = awaitTask(DatabaseKeyStore(credentials).readOrCreate());
        return TepaliLocalDatabase::openEncrypted(key, location());
    }

    /// A device of the business linked before this run, with its session, whose configuration never
    /// arrived.
    void linkedWithoutConfiguration() {
        // The session is opened through the client that start-up will use, and its user id goes
        // into both server-side records of the device. The identity saved in the file names the
        // same device and business, so the three agree.
        const AuthSession session = awaitTask(client->auth().signInAnonymously());
        business.sync.addDevice(QStringLiteral("caja-1"), LinkedBusiness::businessId, session.userId());
        business.addDeviceRow(QStringLiteral("caja-1"), QStringLiteral("Caja 1"), session.userId());
        auto database = openFile();
        const DeviceSettingsStore settings(database);
        awaitTask(settings.saveIdentity(DeviceIdentity(
            LinkedBusiness::businessId, QStringLiteral("Cevichería Rosa"), QStringLiteral("caja-1"),
            QStringLiteral("pos"), QStringLiteral("Caja 1"), QStringLiteral("B01"), QStringLiteral("A"))));
        awaitTask(database->close());
    }

    // Members are initialized in declaration order, so the business must stand above the client,
    // whose initializer reads its server and clock.
    LinkedBusiness business;
    LinkedBackend* openedBackend = nullptr;
    std::shared_ptr<BackendClient> client = std::make_shared<BackendClient>(
        business.server.settings(3s), std::make_shared<test::MemorySessionStore>(), business.clock);
};

TEST_F(PosStartupLinkedTest, LinkingOneBusinessEndsOnItsPinScreenWhereAWorkerSignsIn) {
    start();
    linkThroughTheScreen();

    // Slicing from the linked line to the end ignores earlier statuses and proves that the
    // download line is the last one.
    EXPECT_EQ(statuses.mid(statuses.indexOf(QStringLiteral("Equipo vinculado a Cevichería Rosa"))),
              (QStringList{QStringLiteral("Equipo vinculado a Cevichería Rosa"),
                           QStringLiteral("Descargando la carta y los trabajadores…")}));
    auto* flow = qobject_cast<PosFlow*>(startup->page());
    ASSERT_NE(flow, nullptr);
    ASSERT_NE(startup->findChild<PinScreen*>(), nullptr);
    EXPECT_EQ(text(QStringLiteral("pin-negocio")), QStringLiteral("Cevichería Rosa"));
    EXPECT_EQ(startup->findChild<QLabel*>(QStringLiteral("pin-demo")), nullptr);
    EXPECT_FALSE(driver.child(QStringLiteral("reintentar-descarga")).isVisible());
    saveScreenshot(startup.get(), QStringLiteral("startup-linked-pin"));

    typePin(QStringLiteral("1234"));
    // Signing in finishes some time after the last digit. The assertion stops the test here if it
    // does not, before the empty worker is dereferenced below.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return flow->worker().has_value(); }));
    EXPECT_EQ(flow->worker()->name(), QStringLiteral("Rosa"));
}

TEST_F(PosStartupLinkedTest, WithStaffStoredTheNextRunShowsThePinScreenAtOnce) {
    start();
    linkThroughTheScreen();
    // The first run ends before the second opens the same file. Clearing the statuses makes the
    // absence checked below speak for the second run alone.
    startup.reset();
    statuses.clear();

    // Whatever the backend answers now, the workers already stored can sign in.
    business.server.addFault({kPosProducts, Fault::delay(2000)});
    start();
    waitForStage(Stage::ready);
    // The 2000 ms delay keeps the download running when the ready stage arrives. Had start-up
    // waited for it, this would already be false.
    EXPECT_TRUE(backend().configPull().refreshing());
    EXPECT_FALSE(statuses.contains(QStringLiteral("Descargando la carta y los trabajadores…")));
    EXPECT_NE(startup->findChild<PinScreen*>(), nullptr);
    EXPECT_FALSE(driver.child<QPushButton>(QStringLiteral("reintentar-descarga")).isEnabled());
}

TEST_F(PosStartupLinkedTest, WithoutStaffAndTheDownloadDroppedThePinScreenOffersToRetry) {
    linkedWithoutConfiguration();
    // One drop could be hidden by a repeated request that succeeds, so the fault is set to last
    // for 100.
    business.server.addFault({.path = kPosProducts, .fault = Fault::drop(), .times = 100});
    start();
    waitForStage(Stage::ready);
    EXPECT_TRUE(statuses.contains(QStringLiteral("Descargando la carta y los trabajadores…")));
    EXPECT_FALSE(backend().configuration().hasStaff());
    EXPECT_EQ(text(QStringLiteral("pin-negocio")), QStringLiteral("Cevichería Rosa"));
    EXPECT_EQ(text(QStringLiteral("pin-error-descarga")), kPosOffline);
    auto* retry = &driver.find<QPushButton>(QStringLiteral("reintentar-descarga"));
    EXPECT_TRUE(retry->isVisible());
    EXPECT_TRUE(retry->isEnabled());
    saveScreenshot(startup.get(), QStringLiteral("startup-linked-pin-offline"));

    business.server.clearFaults();
    // The remaining drops are cleared first. The 500 ms delay then leaves a window in which the
    // running download can be observed.
    business.server.addFault({kPosProducts, Fault::delay(500)});
    driver.tap(QStringLiteral("reintentar-descarga"));
    // Waiting for the download to begin comes first. Otherwise the wait for its end could pass
    // before it had started.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return backend().configPull().refreshing(); }));
    EXPECT_FALSE(retry->isEnabled());
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !backend().configPull().refreshing(); }));
    EXPECT_TRUE(backend().configuration().hasStaff());
    EXPECT_FALSE(retry->isVisible());
    EXPECT_FALSE(driver.child(QStringLiteral("pin-error-descarga")).isVisible());
}

TEST_F(PosStartupLinkedTest, ARecordTheWorkingSetRefusesFailsTheStartAndRetryReopensTheSameFile) {
    linkedWithoutConfiguration();
    // The row goes in by plain SQL with the payload "no es json", which reading it back then
    // refuses.
    executeInFile(
        QStringLiteral("INSERT INTO local_records (entity, id, business_id, state, created_at, payload) "
                       "VALUES ('cash_sessions', 'rota', 'negocio-1', 'open', 1, 'no es json')"));
    start();
    waitForStage(Stage::failed);
    const QString reason = startup->error().value_or(QString());
    EXPECT_EQ(reason, QStringLiteral("Un registro guardado en el equipo no es un objeto JSON"));
    EXPECT_EQ(text(QStringLiteral("texto-fallo")), reason);
    EXPECT_EQ(startup->model(), nullptr);
    saveScreenshot(startup.get(), QStringLiteral("startup-linked-record-refused"));

    // Cleared so that index 0 is the first status of the retry.
    statuses.clear();
    driver.tap(QStringLiteral("reintentar"));
    EXPECT_EQ(statuses.value(0), QStringLiteral("Abriendo los datos de este equipo…"));
    waitForStage(Stage::failed);
    EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return text(QStringLiteral("texto-fallo")) == reason; }));
    EXPECT_TRUE(fileExists(QStringLiteral("tepali.db")));
}

TEST_F(PosStartupLinkedTest, AnUnlinkDisposesTheLinkedModelAndEndsOnTheLinkScreen) {
    start();
    linkThroughTheScreen();
    // The model leaves start-up at once but is destroyed later. This pointer turns null on
    // destruction, so it shows the disposal itself once the link stage is reached.
    const QPointer<PosData> linked(startup->model());
    startup->onUnlinked();
    EXPECT_EQ(startup->model(), nullptr);
    waitForStage(Stage::link);
    EXPECT_TRUE(linked.isNull());
    EXPECT_FALSE(startup->wipePending());
    // The new, empty file holds no identity.
    EXPECT_EQ(text(QStringLiteral("titulo-vincular")), QStringLiteral("Vincular este equipo"));
}

} // namespace
} // namespace tepali
