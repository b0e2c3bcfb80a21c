#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/clock.h"
#include "tepali_core/base/json.h"
#include "tepali_core/release/app_update.h"

namespace tepali {

/// Looks at the maker's version list 15 seconds after `start` and then every 6 hours, and offers
/// the update it gives for this program (`value`), announcing each change with `changed()`.
class AppUpdateChecker : public QObject {
    Q_OBJECT
public:
    /// Reads the version list at an address: its JSON, or none.
    using Fetch = std::function<QCoro::Task<std::optional<Json>>(QUrl address)>;

    static constexpr std::chrono::milliseconds kFirstDelay{std::chrono::seconds(15)};
    static constexpr std::chrono::milliseconds kInterval{std::chrono::seconds(21'600)};

    AppUpdateChecker(QString platform, AppVersion current, QUrl versionsUrl, Fetch fetch,
                     std::shared_ptr<const Clock> clock = Clock::system(),
                     std::chrono::milliseconds firstDelay = kFirstDelay,
                     std::chrono::milliseconds interval = kInterval, QObject* parent = nullptr);
    ~AppUpdateChecker() override;

    /// The checker of this build for `platform`, over the download site's
    /// "/descargas/versiones.json"; none when the build's version text does not read.
    static std::unique_ptr<AppUpdateChecker> fromEnvironment(const QString& platform);

    /// Starts the two timers once; later calls and calls after `dispose` do nothing.
    void start();
    /// Reads the list once and updates `value`; does nothing while a check runs or once disposed.
    /// Never fails: a list that cannot be read leaves the value as it was.
    QCoro::Task<> check();
    /// Puts off a shown update that is not mandatory until the next check.
    void later();
    /// The update to show, or none.
    std::optional<AppUpdate> value() const;
    /// Stops the timers and every later announcement; a check under way ends without effect.
    void dispose();

Q_SIGNALS:
    void changed();

private:
    QString m_platform;
    AppVersion m_current;
    QUrl m_versionsUrl;
    Fetch m_fetch;
    std::shared_ptr<const Clock> m_clock;
    std::chrono::milliseconds m_firstDelay;
    std::chrono::milliseconds m_interval;
    QPointer<QTimer> m_firstTimer;
    QPointer<QTimer> m_timer;
    std::optional<AppUpdate> m_update;
    bool m_hidden = false;
    bool m_checking = false;
    bool m_disposed = false;
};

} // namespace tepali
