#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/common/windows_beeps.h"
#include "apps/tepali_pos/update/app_update_checker.h"
#include "apps/tepali_pos/startup/linked_road.h"
#include "tepali_core/base/clock.h"
#include "tepali_data/database/database_location.h"
#include "tepali_data/device/device_identity.h"

namespace tepali {

class AppUpdateLayer;
class BackendClient;
class ChannelQrAlarm;
class CredentialStore;
class PosData;
class TepaliLocalDatabase;

/// What a linked build's start-up works with; tests give their own of each.
struct PosStartupOptions {
    /// The secure storage of the database key; the platform's keychain when none.
    std::shared_ptr<CredentialStore> credentials;
    /// Where "tepali.db" lives.
    DatabaseLocation location = DatabaseLocation::platform();
    std::shared_ptr<const Clock> clock = Clock::system();
    /// Sounds the order alarm's beeps; MessageBeep when none.
    WindowsBeeps::BeepFunction beep;
    /// The run's update checker; none checks nothing and shows no banner.
    std::unique_ptr<AppUpdateChecker> updates;
    /// Opens the model of a linked device.
    LinkedRoad openLinked;
    /// The recovery sheet's countdown second.
    std::chrono::milliseconds recoveryTick{std::chrono::seconds(1)};
    /// The longest an unlink waits for the window to repaint without the signed-in flow.
    std::chrono::milliseconds frameWait{std::chrono::seconds(1)};
    /// Builds the signed-in flow over the ready model and the alarm; the flow calls `onUnlinked`
    /// once the backend has unlinked the device. The entry hands it, so that start-up does not
    /// depend on the screens it leads to.
    using SignedInFlow =
        std::function<QWidget*(PosData& data, ChannelQrAlarm& alarm, std::function<void()> onUnlinked)>;
    SignedInFlow signedInFlow;
};

/// The root page of a linked build. It owns, for the whole run, the encrypted local database, the
/// device's model, the order alarm and the update checker, and shows the page of its stage: the
/// loading page, the link screen, the failure page ("Reintentar", and "Borrar datos de este equipo
/// y volver a vincular" after a confirmation) or the signed-in flow. It also runs the wipe after
/// the device was unlinked. Booting starts when it is first shown.
class PosStartup : public QWidget {
    Q_OBJECT
public:
    enum class Stage { loading, link, failed, ready };

    PosStartup(std::shared_ptr<BackendClient> client, PosStartupOptions options, QWidget* parent = nullptr);
    ~PosStartup() override;

    Stage stage() const { return m_stage; }
    /// The loading page's text.
    const QString& status() const { return m_status; }
    /// The failure page's text.
    const std::optional<QString>& error() const { return m_error; }
    /// The page of the stage.
    QWidget* page() const { return m_page; }
    /// The model of the signed-in flow; only in `ready`.
    PosData* model() const { return m_data.get(); }
    ChannelQrAlarm& alarm() const { return *m_alarm; }
    /// An unlink still has to delete the local database.
    bool wipePending() const { return m_wipePending; }

    /// What the settings screen calls, through the signed-in flow, once the backend has unlinked the
    /// device: closes every dialog over the window, shows "Borrando los datos de este equipo…",
    /// stops the alarm, lets the model go once the window was repainted without the flow, deletes
    /// the local database and boots again into the link screen.
    void onUnlinked();

Q_SIGNALS:
    /// A new page was put in place.
    void pageChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> _boot();
    QCoro::Task<> _open(std::shared_ptr<TepaliLocalDatabase> database, DeviceIdentity identity);
    QCoro::Task<DeviceIdentity> _link(QString email, QString password, QString deviceName,
                                      std::optional<QString> businessId);
    QCoro::Task<> _linked(DeviceIdentity identity);
    void _retry();
    QCoro::Task<> _resetLocalData();
    QCoro::Task<> _wipeAndBoot();
    QCoro::Task<> _afterUnlink();

    /// How many operations wait for the server; none without an open database that can be read.
    QCoro::Task<std::optional<qint64>> pendingUploads();
    /// Closes the open database and deletes its files.
    QCoro::Task<> closeAndDelete();
    /// Closes every dialog and sheet over the window.
    void closePagesAbove();
    /// Waits until the page shown now was painted, at most `frameWait`.
    QCoro::Task<> nextFrame();
    void setStage(Stage stage);
    void fail(const QString& error);
    QWidget* buildPage();

    std::shared_ptr<BackendClient> m_client;
    PosStartupOptions m_options;
    std::unique_ptr<AppUpdateChecker> m_updates;
    std::unique_ptr<ChannelQrAlarm> m_alarm;
    std::shared_ptr<TepaliLocalDatabase> m_database;
    std::unique_ptr<PosData> m_data;
    Stage m_stage = Stage::loading;
    QString m_status;
    std::optional<QString> m_error;
    bool m_wipePending = false;
    bool m_shownOnce = false;
    AppUpdateLayer* m_layer;
    QWidget* m_pages;
    QPointer<QWidget> m_page;
};

} // namespace tepali
