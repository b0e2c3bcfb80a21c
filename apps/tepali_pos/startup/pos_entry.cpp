/*
 * Chooses the program's first window from the build settings and runs it to an exit code.
 * openTepaliPos checks the key first, then the address: it gives back a failure page, the
 * demonstration or a PosStartup over a ready client. runTepaliPos sets the locale and theme before
 * that, then shows the window and runs the event loop. In a quit-when-ready run a paint watch and
 * a timer race to end that loop.
 */
#include "apps/tepali_pos/startup/pos_entry.h"

#include <optional>

#include <QApplication>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/shell/pos_flow.h"
#include "apps/tepali_pos/shell/tepali_pos_app.h"
#include "apps/tepali_pos/orders/qr/qr_alarm.h"
#include "apps/tepali_pos/startup/error_text.h"
#include "apps/tepali_pos/startup/failure_page.h"
#include "apps/tepali_pos/startup/initialize_backend.h"
#include "apps/tepali_pos/startup/open_linked_device.h"
#include "apps/tepali_pos/startup/paint_watch.h"
#include "apps/tepali_pos/common/pos_surface.h"
#include "tepali_core/release/backend_key.h"
#include "tepali_core/release/build_settings.h"
#include "tepali_data/backend/backend_client.h"

namespace tepali {

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitNotPainted = 2;
constexpr QSize kWindowSize(1280, 800);

const QString kSecretKeyMessage =
    QStringLiteral("supabase.json tiene la clave SECRETA: usa la clave publicable (sb_publishable_…)");

// The size is cut to the screen on each axis by itself: with 1366 x 728 available, 1280 x 800
// becomes 1280 x 728. Without a screen the full size stays.
void placeWindow(QWidget& window) {
    QSize size = kWindowSize;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        size = size.boundedTo(screen->availableSize());
    }
    window.resize(size);
}

} // namespace

EntrySettings EntrySettings::fromBuild() {
    return {BuildSettings::backendUrl(), BuildSettings::backendKey()};
}

PosStartupOptions::SignedInFlow signedInFlow() {
    // The flow is made without a parent; PosStartup puts it in its page layout, which gives it
    // one.
    return [](PosData& data, ChannelQrAlarm& alarm, std::function<void()> onUnlinked) -> QWidget* {
        return new PosFlow(data, alarm, std::move(onUnlinked));
    };
}

// The default locale reaches only QLocale objects made afterwards, so this must run before the
// first window is built.
void prepareApplication(QApplication& application) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    posTheme().apply(application);
}

EntryWindow openTepaliPos(const EntrySettings& settings, std::ostream& errors) {
    // This comes before the address check, so a secret key is refused in a build without an
    // address too.
    if (isSecretSupabaseKey(settings.backendKey)) {
        errors << kSecretKeyMessage.toStdString() << std::endl;
        auto page = std::make_unique<FailurePage>(kSecretKeyMessage);
        page->setWindowTitle(QStringLiteral("Tepali POS"));
        return {std::move(page), true};
    }
    if (settings.backendUrl.isEmpty()) {
        return {std::make_unique<TepaliPosApp>(), false};
    }
    std::shared_ptr<BackendClient> client;
    try {
        // Blocks here, with a nested event loop, until the client is ready; a failure of the task
        // is thrown from this line and becomes the failure page.
        client = QCoro::waitFor(initializeBackend({QUrl(settings.backendUrl), settings.backendKey}));
    } catch (...) {
        const QString text = errorText(std::current_exception());
        const QString shown = text.isEmpty() ? QStringLiteral("Error desconocido") : text;
        errors << shown.toStdString() << std::endl;
        auto page = std::make_unique<FailurePage>(shown);
        page->setWindowTitle(QStringLiteral("Tepali POS"));
        return {std::move(page), true};
    }
    PosStartupOptions options;
    options.updates = AppUpdateChecker::fromEnvironment(BuildSettings::updateChannel());
    options.openLinked = openLinkedDevice();
    options.signedInFlow = signedInFlow();
    auto startup = std::make_unique<PosStartup>(std::move(client), std::move(options));
    startup->setWindowTitle(QStringLiteral("Tepali POS"));
    return {std::move(startup), false};
}

int runTepaliPos(QApplication& application, const EntrySettings& settings, const EntryOptions& options,
                 std::ostream& errors) {
    prepareApplication(application);
    EntryWindow opened = openTepaliPos(settings, errors);
    // A quit-when-ready run ends here without showing the page; an ordinary run shows it, and
    // answers 1 after it is closed.
    if (opened.failed && options.quitWhenReady) {
        return kExitFailed;
    }
    std::optional<PaintWatch> watch;
    QTimer tooLate;
    if (options.quitWhenReady) {
        // Installed before show(), so that the first paint cannot be missed.
        watch.emplace(opened.window.get());
        // Ends with 0 once the first paint is done, not from inside it.
        QObject::connect(
            &*watch, &PaintWatch::painted, &application,
            [&application] { QTimer::singleShot(0, &application, [&application] { application.exit(0); }); },
            Qt::SingleShotConnection);
        tooLate.setSingleShot(true);
        QObject::connect(&tooLate, &QTimer::timeout, &application,
                         [&application] { application.exit(kExitNotPainted); });
        // The wait counts from before show(), and needs the event loop to be running to end it.
        tooLate.start(options.readyWithin);
    }
    placeWindow(*opened.window);
    opened.window->show();
    const int code = application.exec();
    // The window goes while the application still exists, before the exit code is given back.
    opened.window.reset();
    return opened.failed ? kExitFailed : code;
}

} // namespace tepali
