/*
 * Takes a linked build from its first show to the signed-in flow, and back again after an unlink.
 * _boot opens the database and reads the device's identity: without one the link screen follows,
 * and both _boot and _linked go on to _open, which waits for the model. Stage changes go through
 * setStage, which builds the page from the status, error and model held at that moment, so these
 * are set first. The work runs in coroutines that may outlive the widget: they hold a QPointer to
 * it and check it after a wait before touching members again.
 */
#include "apps/tepali_pos/startup/pos_startup.h"

#include <QDialog>
#include <QLoggingCategory>
#include <QVBoxLayout>

#include "apps/tepali_pos/update/app_update_layer.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/orders/qr/qr_alarm.h"
#include "apps/tepali_pos/update/app_update_checker.h"
#include "apps/tepali_pos/startup/error_text.h"
#include "apps/tepali_pos/startup/link_screen.h"
#include "apps/tepali_pos/startup/loading_page.h"
#include "apps/tepali_pos/startup/paint_watch.h"
#include "apps/tepali_pos/startup/failure_page.h"
#include "apps/tepali_pos/startup/reset_data_dialog.h"
#include "apps/tepali_pos/common/external_link.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/base/ids.h"
#include "tepali_data/async/signal_wait.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/link/device_link_service.h"
#include "tepali_data/link/password_recovery.h"
#include "tepali_data/link/supabase_link_backend.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"
#include "tepali_data/outbox/outbox_repository.h"
#include "tepali_data/secrets/database_key_store.h"
#include "tepali_data/secrets/keychain_credential_store.h"

namespace tepali {

namespace {

const QString kOpening = QStringLiteral("Abriendo los datos de este equipo…");

} // namespace

// The initialisers lean on the order in which the members are declared: m_options is filled first,
// then the checker is moved out of it and the alarm takes its beep from it.
PosStartup::PosStartup(std::shared_ptr<BackendClient> client, PosStartupOptions options, QWidget* parent)
    : QWidget(parent)
    , m_client(std::move(client))
    , m_options(std::move(options))
    , m_updates(std::move(m_options.updates))
    , m_alarm(std::make_unique<ChannelQrAlarm>(WindowsBeeps(WindowsBeeps::kGap, m_options.beep)))
    , m_status(kOpening)
    , m_pages(new QWidget) {
    if (!m_options.credentials) {
        m_options.credentials = std::make_shared<KeychainCredentialStore>();
    }
    setWindowTitle(QStringLiteral("Tepali POS"));
    auto* pages = new QVBoxLayout(m_pages);
    pages->setContentsMargins(0, 0, 0, 0);
    // A plain pointer, which may be null; the destructor deletes the layer before the checker, so
    // the callback does not outlast it.
    AppUpdateChecker* checker = m_updates.get();
    std::function<void()> onLater = [checker] {
        if (checker) {
            checker->later();
        }
    };
    ExternalLinkOpener openLink = [](QUrl address) { return openExternalLink(std::move(address)); };
    m_layer = new AppUpdateLayer(checker, QStringLiteral("Tepali POS"), std::move(onLater),
                                 std::move(openLink), this, m_pages);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_layer);
    setStage(Stage::loading);
}

PosStartup::~PosStartup() {
    // The pages read the model and the checker: they go first.
    delete m_layer;
    if (m_updates) {
        m_updates->dispose();
    }
    m_alarm->stop();
    if (m_data) {
        m_data->dispose();
    }
    m_data.reset();
    // The worker finishes the statements already issued, then closes the file.
    m_database.reset();
}

void PosStartup::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget gets a show event again after it was hidden; without this check a second boot would
    // start beside the first.
    if (m_shownOnce) {
        return;
    }
    m_shownOnce = true;
    if (m_updates) {
        m_updates->start();
    }
    // The task is not kept: the coroutine goes on by itself and reports its failures on the
    // failure page.
    _boot();
}

void PosStartup::setStage(Stage stage) {
    m_stage = stage;
    // Built before the old page is hidden, and from m_stage, which therefore has to be set
    // already.
    QWidget* next = buildPage();
    if (m_page) {
        // The old page may be inside one of its own signals (a button, the unlink): it goes later.
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = next;
    m_pages->layout()->addWidget(next);
    next->show();
    Q_EMIT pageChanged();
}

void PosStartup::fail(const QString& error) {
    m_error = error;
    setStage(Stage::failed);
}

// Makes a new page for the present stage; setStage places it. A ready stage without a model leaves
// the switch like a failed one and gets the failure page, with an empty text when no error is set.
QWidget* PosStartup::buildPage() {
    switch (m_stage) {
    case Stage::loading:
        return new LoadingPage(m_status);
    case Stage::link: {
        LinkFunction link = [this](QString email, QString password, QString deviceName,
                                   std::optional<QString> businessId) {
            return _link(std::move(email), std::move(password), std::move(deviceName), std::move(businessId));
        };
        auto onLinked = [this](DeviceIdentity identity) { _linked(std::move(identity)); };
        return new LinkScreen(std::move(link), std::move(onLinked),
                              std::make_shared<SupabasePasswordRecovery>(m_client), m_options.recoveryTick);
    }
    case Stage::ready:
        if (m_data) {
            return m_options.signedInFlow(*m_data, *m_alarm, [this] { onUnlinked(); });
        }
        break;
    case Stage::failed:
        break;
    }
    auto onRetry = [this] {
        // After an unlink whose wipe failed, a plain retry would boot from the data of a device
        // that is no longer linked, so the wipe is tried again instead.
        if (m_wipePending) {
            _wipeAndBoot();
        } else {
            _retry();
        }
    };
    return new FailurePage(m_error.value_or(QString()), std::move(onRetry), [this] { _resetLocalData(); });
}

// Safe to call again after a failure: a database that is already open is kept and only the
// identity is read anew, while one that was closed or failed to open is opened from the start.
QCoro::Task<> PosStartup::_boot() {
    QPointer<PosStartup> self(this);
    try {
        if (!m_database) {
            DatabaseKeyStore keys(m_options.credentials);
            auto reading = keys.readOrCreate();
            const QString key = co_await std::move(reading);
            if (!self) {
                co_return;
            }
            // Checked again because another boot may have opened the database while the key was
            // being read.
            if (!m_database) {
                m_database = TepaliLocalDatabase::openEncrypted(key, m_options.location);
            }
        }
        // This copy keeps the database alive through the waits below, even if the widget goes and
        // lets its own reference fall.
        const std::shared_ptr<TepaliLocalDatabase> database = m_database;
        const DeviceSettingsStore settings(database);
        auto reading = settings.identity();
        const std::optional<DeviceIdentity> identity = co_await std::move(reading);
        if (!self) {
            co_return;
        }
        // No identity is the normal state of a device not yet linked, not a failure.
        if (!identity) {
            setStage(Stage::link);
            co_return;
        }
        auto opening = _open(database, *identity);
        co_await std::move(opening);
    } catch (...) {
        if (self) {
            fail(errorText(std::current_exception()));
        }
    }
}

// Leaves its failures to the caller: _boot and _linked both turn them into the failure page.
QCoro::Task<> PosStartup::_open(std::shared_ptr<TepaliLocalDatabase> database, DeviceIdentity identity) {
    QPointer<PosStartup> self(this);
    // LoadingPage takes its text when constructed, so a new status puts up a new page. The
    // callback holds the QPointer, as the road may report after the widget has gone.
    LinkedOpening opening{m_client, std::move(database), std::move(identity), m_options.clock,
                          [self](QString status) {
                              if (self) {
                                  self->m_status = std::move(status);
                                  self->setStage(Stage::loading);
                              }
                          }};
    // A copy, so that the road outlives this page if it goes meanwhile.
    const LinkedRoad road = m_options.openLinked;
    if (!road) {
        throw StateError(QStringLiteral("Este programa no sabe abrir un equipo vinculado"));
    }
    auto starting = road(std::move(opening));
    std::unique_ptr<PosData> model = co_await std::move(starting);
    // The model arrived after the widget was destroyed: nobody else holds it, so it is disposed of
    // here.
    if (!self) {
        model->dispose();
        co_return;
    }
    m_data = std::move(model);
    setStage(Stage::ready);
}

// Runs for the link screen, and its exceptions go back there rather than to the failure page.
// Members are read only before the wait. The service is a local of the coroutine and so lasts
// until the link is done.
QCoro::Task<DeviceIdentity> PosStartup::_link(QString email, QString password, QString deviceName,
                                              std::optional<QString> businessId) {
    if (!m_database) {
        throw StateError(QStringLiteral("La base local de este equipo no está abierta"));
    }
    auto backend = std::make_shared<SupabaseLinkBackend>(m_client);
    auto settings = std::make_shared<DeviceSettingsStore>(m_database);
    DeviceLinkService service(backend, settings);
    auto linking =
        service.link(std::move(businessId), std::move(deviceName), std::move(email), std::move(password));
    const DeviceIdentity identity = co_await std::move(linking);
    co_return identity;
}

QCoro::Task<> PosStartup::_linked(DeviceIdentity identity) {
    QPointer<PosStartup> self(this);
    // The name is read before the identity is moved into _open below.
    m_status = QStringLiteral("Equipo vinculado a ") + identity.businessName();
    setStage(Stage::loading);
    try {
        // The identity just received is used directly, with no second read from the database.
        auto opening = _open(m_database, std::move(identity));
        co_await std::move(opening);
    } catch (...) {
        if (self) {
            fail(errorText(std::current_exception()));
        }
    }
}

void PosStartup::_retry() {
    m_status = kOpening;
    // Clears the old error so that error() is empty while the new boot runs.
    m_error.reset();
    setStage(Stage::loading);
    _boot();
}

// The count only informs the reset dialog, so a failed read is logged and answered with none: a
// database that cannot be read must not block the reset that would replace it.
QCoro::Task<std::optional<qint64>> PosStartup::pendingUploads() {
    const std::shared_ptr<TepaliLocalDatabase> database = m_database;
    if (!database) {
        co_return std::nullopt;
    }
    try {
        const OutboxRepository outbox(
            database, [] { return newUuidV7(); }, m_options.clock);
        auto counting = outbox.pendingCount();
        const qint64 count = co_await std::move(counting);
        co_return count;
    } catch (const std::exception& error) {
        qCWarning(databaseLog) << "the reset asks without the count of waiting changes:"
                               << failureReason(error);
    }
    co_return std::nullopt;
}

QCoro::Task<> PosStartup::closeAndDelete() {
    // Moving the member out leaves it null at once, which makes the next _boot open a new file. It
    // also holds after a failed close: the next attempt goes straight to the deletion.
    const std::shared_ptr<TepaliLocalDatabase> database = std::move(m_database);
    // Copied before the wait, after which the widget may no longer exist.
    const QString folder = m_options.location.directory;
    if (database) {
        auto closing = database->close();
        co_await std::move(closing);
    }
    // Reached without an open database too, so that a file which could not be opened can still be
    // deleted. An open one is closed first, as its worker still uses the file.
    TepaliLocalDatabase::deleteLocalFile(folder);
}

// The failure page's reset: count, ask, delete, then boot. A refusal, or a dialog that ends
// without an answer, changes nothing.
QCoro::Task<> PosStartup::_resetLocalData() {
    QPointer<PosStartup> self(this);
    auto counting = pendingUploads();
    const std::optional<qint64> pending = co_await std::move(counting);
    if (!self) {
        co_return;
    }
    auto asking = awaitDialog(new ResetDataDialog(this, pending));
    const std::optional<bool> confirmed = co_await std::move(asking);
    if (!self || !confirmed.value_or(false)) {
        co_return;
    }
    try {
        auto deleting = closeAndDelete();
        co_await std::move(deleting);
    } catch (const std::exception& error) {
        // The failure page stays; its "Reintentar" opens the database again.
        qCWarning(databaseLog) << "the local data could not be deleted:" << failureReason(error);
        co_return;
    }
    if (self) {
        // The deletion also settles a wipe left over from an unlink; with the flag still set, a
        // later "Reintentar" would delete the new database.
        m_wipePending = false;
        _retry();
    }
}

// Deletes the data of an unlinked device and boots. On failure m_wipePending stays true, so
// "Reintentar" comes back here until a deletion succeeds.
QCoro::Task<> PosStartup::_wipeAndBoot() {
    QPointer<PosStartup> self(this);
    std::optional<QString> failure;
    try {
        auto deleting = closeAndDelete();
        co_await std::move(deleting);
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        fail(QStringLiteral("El equipo se desvinculó, pero no se pudieron borrar sus datos (") + *failure +
             QStringLiteral("). Toca «Reintentar»."));
        co_return;
    }
    m_wipePending = false;
    _retry();
}

void PosStartup::closePagesAbove() {
    // Searches from the top-level window, so dialogs opened by any page inside it are found.
    // Closing them as rejected gives code that waits on one a refusal.
    for (QDialog* dialog : window()->findChildren<QDialog*>()) {
        if (dialog->isVisible()) {
            dialog->done(QDialog::Rejected);
        }
    }
}

// Watches the page in m_page, so setStage has to come first. A minimised window may not be painted
// at all; frameWait, one second by default, then ends the wait.
QCoro::Task<> PosStartup::nextFrame() {
    const PaintWatch watch(m_page);
    m_page->update();
    auto painted = signalOf(&watch, &PaintWatch::painted, m_options.frameWait);
    co_await std::move(painted);
}

// Called from inside the flow, whose code is still on the stack when this returns; that is why the
// page is only hidden now and deleted after a wait.
void PosStartup::onUnlinked() {
    _afterUnlink();
}

QCoro::Task<> PosStartup::_afterUnlink() {
    QPointer<PosStartup> self(this);
    closePagesAbove();
    // Out of the member before the stage changes, so model() is already null, yet kept alive here
    // for the flow that still reads it.
    std::unique_ptr<PosData> model = std::move(m_data);
    // setStage is about to replace m_page, so the old page is remembered. If its deferred deletion
    // has run by the time of the delete below, the pointer is null and the delete does nothing.
    QPointer<QWidget> flow = m_page;
    m_status = QStringLiteral("Borrando los datos de este equipo…");
    setStage(Stage::loading);
    m_alarm->stop();
    auto frame = nextFrame();
    co_await std::move(frame);
    // The flow was let go later; it must be gone before the model it reads.
    delete flow;
    // Done even when the widget has gone, since this coroutine is now the model's only owner. It
    // also comes before the wipe, which closes the database.
    if (model) {
        model->dispose();
        model.reset();
    }
    if (!self) {
        co_return;
    }
    // Set before the attempt, so that a failure inside it already finds "Reintentar" bound to the
    // wipe.
    m_wipePending = true;
    auto wiping = _wipeAndBoot();
    co_await std::move(wiping);
}

} // namespace tepali
