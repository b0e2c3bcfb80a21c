/*
 * Fetches a version list on timers, turns it into an offered update and signals when what `value`
 * shows changes. Both timers and direct callers go through `check`, which lets one fetch run at a
 * time. `later` hides the offer without dropping it, and the next list that reads brings it back.
 * `dispose` is final: `start`, `check` and `later` return at once afterwards.
 */
#include "apps/tepali_pos/update/app_update_checker.h"

#include <QUrlQuery>

#include "apps/tepali_pos/update/fetch_app_versions.h"
#include "tepali_core/release/build_settings.h"

namespace tepali {

AppUpdateChecker::AppUpdateChecker(QString platform, AppVersion current, QUrl versionsUrl, Fetch fetch,
                                   std::shared_ptr<const Clock> clock, std::chrono::milliseconds firstDelay,
                                   std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent)
    , m_platform(std::move(platform))
    , m_current(std::move(current))
    , m_versionsUrl(std::move(versionsUrl))
    , m_fetch(std::move(fetch))
    , m_clock(std::move(clock))
    , m_firstDelay(firstDelay)
    , m_interval(interval) {}

AppUpdateChecker::~AppUpdateChecker() {
    dispose();
}

std::unique_ptr<AppUpdateChecker> AppUpdateChecker::fromEnvironment(const QString& platform) {
    std::optional<AppVersion> current = AppVersion::tryParse();
    if (!current) {
        return nullptr;
    }
    QUrl list;
    list.setScheme(QStringLiteral("https"));
    list.setHost(BuildSettings::downloadHost());
    list.setPath(QStringLiteral("/descargas/versiones.json"));
    Fetch fetch = [](QUrl address) { return fetchAppVersions(std::move(address)); };
    return std::make_unique<AppUpdateChecker>(platform, std::move(*current), list, std::move(fetch));
}

void AppUpdateChecker::start() {
    // `m_disposed` has to be asked too, because deleting the timer in `dispose` makes `m_timer`
    // null again.
    if (m_timer || m_disposed) {
        return;
    }
    m_firstTimer = new QTimer(this);
    m_firstTimer->setSingleShot(true);
    connect(m_firstTimer, &QTimer::timeout, this, [this] { check(); });
    m_firstTimer->start(m_firstDelay);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, [this] { check(); });
    // The interval counts from `start`, not from the first check: by default checks fall due 15
    // seconds, 6 hours and 12 hours after it.
    m_timer->start(m_interval);
}

QCoro::Task<> AppUpdateChecker::check() {
    if (m_checking || m_disposed) {
        co_return;
    }
    // The checker can be destroyed while the fetch is awaited; after that, `self` has to be asked
    // before a member is touched.
    QPointer<AppUpdateChecker> self(this);
    m_checking = true;
    try {
        QUrl address = m_versionsUrl;
        QUrlQuery query;
        // Whole minutes since the epoch make the address new each minute, past a cached copy:
        // 120,000 to 179,999 ms all give v=2. `setQuery` replaces a query the address already had.
        query.addQueryItem(QStringLiteral("v"), QString::number(m_clock->now().toMSecsSinceEpoch() / 60'000));
        address.setQuery(query);
        // A copy in the coroutine's frame keeps the callable alive even if the checker goes during
        // the wait.
        const Fetch fetch = m_fetch;
        auto fetching = fetch(address);
        const std::optional<Json> answer = co_await std::move(fetching);
        if (!self) {
            co_return;
        }
        if (!m_disposed && answer && answer->is_object()) {
            // A hidden update counts as not shown, so finding the same one again is a change and
            // is announced.
            const std::optional<AppUpdate> shown = m_hidden ? std::nullopt : m_update;
            m_update = AppUpdate::check(m_platform, m_current, *answer);
            // Cleared before the signal, so that a slot reading `value` gets the new state.
            m_hidden = false;
            if (m_update != shown) {
                Q_EMIT changed();
            }
        }
    } catch (...) {
        // A list that cannot be read changes nothing; the next check tries again.
    }
    // Asked again because the checker may have gone during a fetch that threw, or in a slot of
    // `changed`.
    if (self) {
        m_checking = false;
    }
}

void AppUpdateChecker::later() {
    if (m_disposed || m_hidden || !m_update || m_update->mandatory()) {
        return;
    }
    m_hidden = true;
    Q_EMIT changed();
}

std::optional<AppUpdate> AppUpdateChecker::value() const {
    return m_hidden ? std::nullopt : m_update;
}

void AppUpdateChecker::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    // Deleting a null pointer does nothing, so this also holds when `start` was never called.
    delete m_firstTimer;
    delete m_timer;
    // Cuts off each receiver of `changed`, whoever connected it.
    disconnect(this, &AppUpdateChecker::changed, nullptr, nullptr);
}

} // namespace tepali
