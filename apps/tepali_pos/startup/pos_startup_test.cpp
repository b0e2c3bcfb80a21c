/*
 * Checks how start-up moves between its stages: from the key and the database to the link form, on
 * to the ready page or the failure page, and back through a reset or an unlink. The server is a
 * fake and opening a device gives a demonstration model. The fixture's opening callback records
 * the identity and database it is handed and throws when a failure is set, so a test decides the
 * outcome and can count the attempts. A device linked earlier is prepared by writing its key and
 * file, and closing the file, before start().
 */
#include "apps/tepali_pos/startup/pos_startup.h"

#include <QApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include "apps/tepali_pos/shell/pos_flow.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/orders/qr/qr_alarm.h"
#include "apps/tepali_pos/common/windows_beeps.h"
#include "apps/tepali_pos/startup/business_choice_dialog.h"
#include "apps/tepali_pos/startup/link_screen.h"
#include "apps/tepali_pos/startup/reset_data_dialog.h"
#include "apps/tepali_pos/startup/testing/startup_fixture.h"
#include "tepali_data/backend/backend_client.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/outbox/outbox_repository.h"
#include "tepali_data/secrets/database_key_store.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/fake_backend.h"
#include "tepali_data/testing/fake_device_link.h"
#include "tepali_data/testing/in_memory_credential_store.h"
#include "tepali_data/testing/memory_session_store.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"
#include "tepali_ui/widgets/application_watch.h"

namespace tepali {
namespace {

using namespace std::chrono_literals;
using test::awaitTask;
using PosStage = PosStartup::Stage;

/// Counts every paint of every widget.
class PaintCounter {
public:
    // Adds one for each paint event and returns false so that the event still reaches its widget.
    // The counter keeps a reference, so the integer must be declared before it and outlive it.
    explicit PaintCounter(int& paints) {
        m_paints.filterEvents([&paints](QObject*, QEvent* event) {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        });
    }

private:
    ApplicationWatch m_paints;
};

// The tests register this account on the server and type it into the form. The wrong-password test
// keeps the address and changes only the password.
const QString kSignInEmail = QStringLiteral("ana@example.com");
const QString kSignInPassword = QStringLiteral("secreto1");

/// A linked build's start-up against the test backend, its database in a private folder, its key
/// in memory. Opening a linked device gives the demonstration model, or the road's `failure`.
class PosStartupTest : public test::StartupTest {
protected:
    // No business is added here, because the number of businesses an account belongs to decides
    // whether the choice dialog appears. Tests that submit the form add their own members.
    void SetUp() override {
        StartupTest::SetUp();
        awaitTask(client->initialize());
        test::installDeviceLinkFunctions(server);
    }

    PosStartup& start() {
        PosStartupOptions options;
        options.recoveryTick = 10ms;
        // Stands in for opening a linked device. The identity and the database are recorded before
        // the failure is considered, so failed attempts count too: one failure followed by one
        // retry leaves two entries.
        options.openLinked = [this](LinkedOpening opening) -> QCoro::Task<std::unique_ptr<PosData>> {
            opened.append(opening.identity);
            // Kept only to compare addresses between attempts. The list owns nothing and the
            // pointers are not dereferenced.
            openedDatabases.append(opening.database.get());
            if (failure) {
                // Thrown inside a coroutine, the error is stored in the task and surfaces where
                // start-up awaits it, as a model's own failure would.
                throw StateError(*failure);
            }
            co_return std::make_unique<PosData>(std::make_unique<DemoBackend>());
        };
        return StartupTest::start(client, std::move(options));
    }

    // Gives an empty string when the label is missing, hidden or blank. Waiting for a non-empty
    // result therefore waits until the message is really on screen.
    QString linkError() const {
        const auto* label = startup->findChild<QLabel*>(QStringLiteral("error-vinculo"));
        return label && label->isVisible() ? label->text() : QString();
    }

    /// A device linked before this run: its key stored, its identity and `queued` operations in
    /// the file.
    void linkedBefore(int queued = 0) {
        // The key is stored under the name start-up looks up and the file is encrypted with that
        // same key. With any other key, start-up could not read the identity saved below.
        const QString key = DatabaseKeyStore::generate();
        awaitTask(credentials->write(DatabaseKeyStore::storageKey, key));
        auto database = TepaliLocalDatabase::openEncrypted(key, location());
        const DeviceSettingsStore settings(database);
        awaitTask(settings.saveIdentity(
            DeviceIdentity(QStringLiteral("b1"), QStringLiteral("Pollería Rosa"), QStringLiteral("d1"),
                           QStringLiteral("pos"), QStringLiteral("Caja 1"), std::nullopt, std::nullopt)));
        // The outbox asks this function for identifiers, and a new UUID each time keeps the queued
        // operations distinct.
        const OutboxRepository outbox(database,
                                      [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); });
        // With `queued` at 3 this stores t0, t1 and t2, which the reset dialog later reports as 3
        // changes still to upload. With the default of 0 the outbox stays empty.
        for (int i = 0; i < queued; ++i) {
            awaitTask(outbox.enqueue(QStringLiteral("tickets"),
                                     Json{{"id", "t" + std::to_string(i)}, {"business_id", "b1"}}));
        }
        // Start-up opens this file next, so it has to be released first.
        awaitTask(database->close());
    }

    // Declared above the client because the client's initializer reads the server's settings.
    test::FakeBackend server;
    std::shared_ptr<BackendClient> client =
        std::make_shared<BackendClient>(server.settings(), std::make_shared<test::MemorySessionStore>());
    // Only a disengaged value lets the opening succeed. An engaged but empty string is still a
    // failure, one without a text.
    std::optional<QString> failure;
    QList<DeviceIdentity> opened;
    QList<TepaliLocalDatabase*> openedDatabases;
};

TEST_F(PosStartupTest, AFreshDeviceStoresAKeyOpensAnEmptyDatabaseAndAsksToLink) {
    start();
    waitForStage(PosStage::link);
    // Nothing was written to the credentials beforehand, so a valid key here must come from
    // start-up itself.
    EXPECT_TRUE(DatabaseKeyStore::isValid(credentials->entries().value(DatabaseKeyStore::storageKey)));
    EXPECT_TRUE(fileExists(QStringLiteral("tepali.db")));
    EXPECT_NE(qobject_cast<LinkScreen*>(startup->page()), nullptr);
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("titulo-vincular")).text(),
              QStringLiteral("Vincular este equipo"));
    EXPECT_EQ(driver.find<QLineEdit>(QStringLiteral("nombre-equipo")).text(), QStringLiteral("Caja PC"));
    saveScreenshot(startup.get(), QStringLiteral("startup-link-screen"));
    startup->resize(360, 640);
    // Lets the layout settle at the small size before the picture is taken.
    QApplication::processEvents();
    saveScreenshot(startup.get(), QStringLiteral("startup-link-screen-360x640"));
}

TEST_F(PosStartupTest, AKeychainThatCannotBeReachedShowsItsOwnFailure) {
    credentials->setFailing(true);
    start();
    waitForStage(PosStage::failed);
    EXPECT_FALSE(startup->error().value_or(QString()).isEmpty());
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("texto-fallo")).text(), *startup->error());
    // The key comes before the file. A database encrypted with a key that could not be stored
    // would be unreadable on the next run.
    EXPECT_FALSE(fileExists(QStringLiteral("tepali.db")));
}

TEST_F(PosStartupTest, EmptyFieldsShowTheServiceMessageWithoutAsking) {
    test::addBusinessMember(server, QStringLiteral("b1"), QStringLiteral("Pollería Rosa"), kSignInEmail,
                            kSignInPassword, QStringLiteral("owner"));
    start();
    waitForStage(PosStage::link);
    // Drops what initialization and start-up sent, so the empty list checked below proves that the
    // refusal came without a request.
    server.clearRequests();
    fillLink(QString(), QString());
    driver.tap(QStringLiteral("vincular-equipo"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !linkError().isEmpty(); }));
    EXPECT_EQ(linkError(), QStringLiteral("Escribe el correo y la contraseña del administrador"));
    EXPECT_TRUE(server.requests().isEmpty());
    saveScreenshot(startup.get(), QStringLiteral("startup-link-empty-fields"));
}

TEST_F(PosStartupTest, AWrongPasswordShowsTheLinkRefusalUnchanged) {
    test::addBusinessMember(server, QStringLiteral("b1"), QStringLiteral("Pollería Rosa"), kSignInEmail,
                            kSignInPassword, QStringLiteral("owner"));
    start();
    waitForStage(PosStage::link);
    fillLink(kSignInEmail, QStringLiteral("otra-clave"));
    driver.tap(QStringLiteral("vincular-equipo"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !linkError().isEmpty(); }));
    EXPECT_EQ(linkError(), QStringLiteral("Correo o contraseña incorrectos"));
    // After a refusal the form keeps what was typed and stays editable, so the user can correct
    // one field and try again.
    EXPECT_EQ(driver.find<QLineEdit>(QStringLiteral("contrasena")).text(), QStringLiteral("otra-clave"));
    EXPECT_TRUE(driver.find<QLineEdit>(QStringLiteral("correo-administrador")).isEnabled());
    EXPECT_EQ(startup->stage(), PosStage::link);
}

TEST_F(PosStartupTest, OneBusinessLinksStoresTheIdentityAndOpensTheDevice) {
    test::addBusinessMember(server, QStringLiteral("b1"), QStringLiteral("Pollería Rosa"), kSignInEmail,
                            kSignInPassword, QStringLiteral("owner"));
    start();
    waitForStage(PosStage::link);
    fillLink(kSignInEmail, kSignInPassword);
    // Clicked without letting the events run: the link is still under way when the button is read.
    QTest::mouseClick(&driver.find(QStringLiteral("vincular-equipo")), Qt::LeftButton);
    EXPECT_EQ(driver.find<QPushButton>(QStringLiteral("vincular-equipo")).text(),
              QStringLiteral("Vinculando…"));
    waitForStage(PosStage::ready);

    EXPECT_TRUE(statuses.contains(QStringLiteral("Equipo vinculado a Pollería Rosa")));
    // Exactly one opening, made with the identity that linking has just produced.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().businessId(), QStringLiteral("b1"));
    EXPECT_EQ(opened.first().deviceName(), QStringLiteral("Caja 1"));
    EXPECT_NE(qobject_cast<PosFlow*>(startup->page()), nullptr);
    EXPECT_EQ(startup->findChild<BusinessChoiceDialog*>(), nullptr);
    // The secrets typed never reach the request log.
    for (const test::FakeRequest& request : server.requests()) {
        // Dumping the whole body to text finds the password in whatever field and at whatever
        // depth it might appear. It is plain ASCII, so the dump would not escape it.
        const QString body = QString::fromStdString(request.body.dump());
        EXPECT_FALSE(body.contains(kSignInPassword)) << request.path.toStdString();
    }
}

TEST_F(PosStartupTest, TwoBusinessesAskWhichOneAndADismissedChoiceKeepsTheForm) {
    test::addBusinessMember(server, QStringLiteral("b1"), QStringLiteral("Pollería Rosa"), kSignInEmail,
                            kSignInPassword, QStringLiteral("owner"));
    test::addBusinessMember(server, QStringLiteral("b2"), QStringLiteral("Cevichería Mar"), kSignInEmail,
                            kSignInPassword, QStringLiteral("admin"));
    start();
    waitForStage(PosStage::link);
    fillLink(kSignInEmail, kSignInPassword);
    driver.tap(QStringLiteral("vincular-equipo"));
    BusinessChoiceDialog* chooser = nullptr;
    // The lambda assigns the pointer and tests it in one expression, so the pointer is already set
    // when the wait succeeds.
    ASSERT_TRUE(test::WidgetDriver::waitUntil(
        [&] { return (chooser = startup->findChild<BusinessChoiceDialog*>()); }));
    // The dialog can be found as a child before it is shown, hence a second wait for it to be
    // visible.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return chooser->isVisible(); }));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("titulo-dialogo")).text(),
              QStringLiteral("¿A qué negocio pertenece este equipo?"));
    EXPECT_TRUE(driver.isShown(QStringLiteral("negocio-b1")));
    saveScreenshot(startup.get(), QStringLiteral("startup-link-choose-business"));
    chooser->reject();
    // The dialog goes away some time after its rejection. Waiting for that ensures that the next
    // search finds the second dialog and not this one, whose pointer must not be used from here
    // on.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !startup->findChild<BusinessChoiceDialog*>(); }));
    // Dismissing the choice is not an error: no message appears, the password stays, the button
    // works again and no device was opened.
    EXPECT_TRUE(linkError().isEmpty());
    EXPECT_EQ(driver.find<QLineEdit>(QStringLiteral("contrasena")).text(), kSignInPassword);
    EXPECT_TRUE(driver.find<QPushButton>(QStringLiteral("vincular-equipo")).isEnabled());
    EXPECT_TRUE(opened.isEmpty());

    // Submits the same form again without retyping, which works only because the dismissed choice
    // left the fields filled.
    driver.tap(QStringLiteral("vincular-equipo"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil(
        [&] { return startup->findChild<QPushButton*>(QStringLiteral("negocio-b2")); }));
    driver.tap(QStringLiteral("negocio-b2"));
    waitForStage(PosStage::ready);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().businessName(), QStringLiteral("Cevichería Mar"));
}

TEST_F(PosStartupTest, AModelThatFailsToStartShowsItsTextAndRetryReusesTheDatabase) {
    linkedBefore();
    failure = QStringLiteral("Un registro guardado no se pudo leer");
    start();
    waitForStage(PosStage::failed);
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("texto-fallo")).text(),
              QStringLiteral("Un registro guardado no se pudo leer"));
    saveScreenshot(startup.get(), QStringLiteral("startup-failed"));

    // Still an engaged value, so the next opening throws again, this time with an empty text that
    // start-up replaces with a general one.
    failure = QString();
    statuses.clear();
    driver.tap(QStringLiteral("reintentar"));
    EXPECT_EQ(statuses.value(0), QStringLiteral("Abriendo los datos de este equipo…"));
    waitForStage(PosStage::failed);
    // A failure without a text. The first failure page may still wait for its deferred deletion.
    EXPECT_TRUE(test::WidgetDriver::waitUntil([&] {
        return driver.isShown(QStringLiteral("texto-fallo")) &&
               driver.find<QLabel>(QStringLiteral("texto-fallo")).text() ==
                   QStringLiteral("Error desconocido");
    }));
    // Both attempts handed over a database, and it was the same object: the retry repeats the
    // opening of the model without opening the file anew.
    ASSERT_EQ(openedDatabases.size(), 2);
    EXPECT_EQ(openedDatabases.at(0), openedDatabases.at(1));

    // Now there is no failure at all, and the third attempt reaches the ready page.
    failure.reset();
    driver.tap(QStringLiteral("reintentar"));
    waitForStage(PosStage::ready);
}

TEST_F(PosStartupTest, TheResetSaysWhatIsLostAndDeletesOnlyOnBorrar) {
    linkedBefore(3);
    // Remembered to show at the end that the reset deletes the data but keeps the key, which then
    // serves the new file.
    const QString key = credentials->entries().value(DatabaseKeyStore::storageKey);
    failure = QStringLiteral("Un registro guardado no se pudo leer");
    start();
    waitForStage(PosStage::failed);

    driver.tap(QStringLiteral("borrar-datos-del-equipo"));
    ResetDataDialog* dialog = nullptr;
    // The count in the dialog comes from the file of the device that failed to open, so the three
    // operations queued by linkedBefore(3) must be named.
    ASSERT_TRUE(
        test::WidgetDriver::waitUntil([&] { return (dialog = startup->findChild<ResetDataDialog*>()); }));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("cambios-por-subir")).text(),
              QStringLiteral("Quedan 3 cambios por subir al servidor: se perderán."));
    saveScreenshot(startup.get(), QStringLiteral("startup-reset-confirmation"));
    driver.tap(QStringLiteral("cancelar-dialogo"));
    // Cancelling must leave everything as it was: the failure page stays and the file is still on
    // disk.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !startup->findChild<ResetDataDialog*>(); }));
    EXPECT_EQ(startup->stage(), PosStage::failed);
    EXPECT_TRUE(fileExists(QStringLiteral("tepali.db")));

    driver.tap(QStringLiteral("borrar-datos-del-equipo"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil(
        [&] { return startup->findChild<QPushButton*>(QStringLiteral("borrar-datos-confirmar")); }));
    // The companions go with the file.
    QFile companion(QDir(folder.path()).filePath(QStringLiteral("tepali.db-journal")));
    // Created by hand so that there is certainly a companion file to delete, whatever the database
    // left behind.
    ASSERT_TRUE(companion.open(QIODevice::WriteOnly));
    companion.close();
    driver.tap(QStringLiteral("borrar-datos-confirmar"));
    waitForStage(PosStage::link);
    EXPECT_FALSE(fileExists(QStringLiteral("tepali.db-journal")));
    EXPECT_EQ(credentials->entries().value(DatabaseKeyStore::storageKey), key);
    // The new database has no identity: nothing more was opened.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(PosStartupTest, TheCountLineNamesOneNoneOrMany) {
    struct Case {
        qint64 pending;
        QString line;
    };
    // One case for each wording: nothing pending, the singular "Queda 1 cambio" with "se perderá",
    // and the plural "Quedan 12 cambios" with "se perderán".
    for (const Case& c : {Case{0, "Todos los cambios de este equipo ya se subieron al servidor."},
                          Case{1, "Queda 1 cambio por subir al servidor: se perderá."},
                          Case{12, "Quedan 12 cambios por subir al servidor: se perderán."}}) {
        EXPECT_EQ(pendingUploadsLine(c.pending), c.line);
    }
}

TEST_F(PosStartupTest, AnUnlinkClosesTheDialogsStopsTheAlarmAndWipesAfterTheRepaint) {
    linkedBefore(2);
    const QString key = credentials->entries().value(DatabaseKeyStore::storageKey);
    start();
    waitForStage(PosStage::ready);
    // Start-up is the parent, so the dialog counts among those an unlink has to close.
    auto* dialog = new ResetDataDialog(startup.get(), std::nullopt);
    dialog->open();
    startup->alarm().start();
    ASSERT_TRUE(startup->alarm().isRinging());

    int paints = 0;
    // Stays at -1 if the model is never destroyed, and the comparison at the end then fails.
    int paintsAtDisposal = -1;
    const PaintCounter counter(paints);
    // The lambda holds references to locals of this test, so the model has to be destroyed before
    // the test returns. The wait for the link stage below sees to that.
    QObject::connect(startup->model(), &QObject::destroyed, [&] { paintsAtDisposal = paints; });
    const int paintsAtUnlink = paints;
    startup->onUnlinked();
    // Delivers only the pending layout requests. The picture then shows the wiping page laid out,
    // while other posted events are left in the queue by this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    saveScreenshot(startup.get(), QStringLiteral("startup-wiping"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(startup->alarm().isRinging());
    EXPECT_EQ(startup->status(), QStringLiteral("Borrando los datos de este equipo…"));
    // The model is withdrawn from start-up immediately, although the object itself is destroyed
    // later.
    EXPECT_EQ(startup->model(), nullptr);
    waitForStage(PosStage::link);
    // At least one paint took place between the unlink and the disposal. If 40 paints were counted
    // at the unlink, the model must not go before the 41st.
    EXPECT_GT(paintsAtDisposal, paintsAtUnlink);
    EXPECT_FALSE(startup->wipePending());
    EXPECT_EQ(credentials->entries().value(DatabaseKeyStore::storageKey), key);
    // The alarm's first pair of beeps plays on by itself; let it end before the test does.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return *beeps == 2; }));
}

TEST_F(PosStartupTest, AWipeThatCannotDeleteStaysBoundToTheWipe) {
    linkedBefore();
    start();
    waitForStage(PosStage::ready);
    // The tests run as root, so a folder where a file should be is what stops a deletion.
    const QString blocker = QDir(folder.path()).filePath(QStringLiteral("tepali.db-wal"));
    // The folder is given a child so that it is not empty. Neither deleting it as a file nor
    // removing it as an empty folder can then succeed.
    ASSERT_TRUE(QDir().mkpath(QDir(blocker).filePath(QStringLiteral("dentro"))));
    startup->onUnlinked();
    waitForStage(PosStage::failed);
    const QString text = startup->error().value_or(QString());
    // The part in parentheses is the reason for the failed deletion and may vary, so only the text
    // around it is compared.
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("El equipo se desvinculó, pero no se pudieron borrar sus datos (")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("). Toca «Reintentar».")));
    EXPECT_TRUE(startup->wipePending());
    saveScreenshot(startup.get(), QStringLiteral("startup-wipe-failed"));

    // The blocker is still in place, so this retry has to fail again. The count of openings shows
    // that it resumed the wipe instead of starting the device.
    driver.tap(QStringLiteral("reintentar"));
    waitForStage(PosStage::failed);
    EXPECT_EQ(opened.size(), 1) << "a device that was unlinked never boots on its old data";

    // With the obstacle gone, the same retry completes the wipe and start-up goes on to the link
    // form.
    ASSERT_TRUE(QDir(blocker).removeRecursively());
    driver.tap(QStringLiteral("reintentar"));
    waitForStage(PosStage::link);
    EXPECT_FALSE(fileExists(QStringLiteral("tepali.db-wal")));
}

} // namespace
} // namespace tepali
