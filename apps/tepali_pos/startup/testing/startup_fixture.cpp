/*
 * Runs a whole start-up window for a test and tears it down again. `start` has to come first: the
 * other helpers that touch the window work through the start-up and the driver it sets.
 */
#include "apps/tepali_pos/startup/testing/startup_fixture.h"
#include "apps/tepali_pos/startup/pos_entry.h"
#include "tepali_ui/testing/widget_driver.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace tepali::test {

void StartupTest::TearDown() {
    // The window goes before the base's TearDown and while the folder with its database still
    // exists.
    startup.reset();
    PosThemedTest::TearDown();
}

DatabaseLocation StartupTest::location() const {
    return {folder.path(), folder.path()};
}

PosStartup& StartupTest::start(std::shared_ptr<BackendClient> client, PosStartupOptions options) {
    // Whatever the caller put in these fields is replaced; the other options pass through.
    options.credentials = credentials;
    options.location = location();
    // Silent; a pair of beeps under way may finish after the test, so the count is shared.
    options.beep = [beeps = beeps](quint32) {
        ++*beeps;
        return true;
    };
    options.signedInFlow = signedInFlow();
    startup = std::make_unique<PosStartup>(std::move(client), std::move(options));
    // Connected after construction, so a page change made by the constructor is not recorded. The
    // start-up is also the context object, which ends the connection with it.
    QObject::connect(startup.get(), &PosStartup::pageChanged, startup.get(), [this] {
        if (startup->stage() == PosStartup::Stage::loading) {
            statuses.append(startup->status());
        }
    });
    startup->resize(1280, 800);
    startup->show();
    // The driver has to be pointed at each new window, since a second `start` destroys the
    // previous one.
    driver = WidgetDriver(startup.get());
    return *startup;
}

void StartupTest::waitForStage(PosStartup::Stage stage) {
    // A failed ASSERT returns from this helper only, so the caller's next lines still run.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return startup->stage() == stage; }))
        << "stage " << int(startup->stage()) << " status " << startup->status().toStdString() << " error "
        << startup->error().value_or(QString()).toStdString();
    QApplication::processEvents();
}

void StartupTest::fillLink(const QString& email, const QString& password, const QString& name) const {
    driver.find<QLineEdit>(QStringLiteral("correo-administrador")).setText(email);
    driver.find<QLineEdit>(QStringLiteral("contrasena")).setText(password);
    driver.find<QLineEdit>(QStringLiteral("nombre-equipo")).setText(name);
}

bool StartupTest::fileExists(const QString& name) const {
    return QFileInfo::exists(QDir(folder.path()).filePath(name));
}

} // namespace tepali::test
