/*
 * Polls a feed of payment alerts and derives from it a notice to propose and a warning about a
 * silent phone. `update` is the synchronous half: given the current draft it starts or stops the
 * timer, recomputes both values and says whether they changed. `poll` is the asynchronous half: it
 * stores a new feed and emits `alertsChanged`, but the notice moves only at the next `update`.
 * `open` has to run before notices are wanted, since their age is measured from that moment.
 * Refused claims and `setAside` share one set of ids, which `noticeCandidate` skips.
 */
#include "apps/tepali_pos/checkout/payment_alerts_watch.h"

#include <QPointer>
#include <QTimer>

#include "apps/tepali_pos/checkout/payment_draft.h"
#include "apps/tepali_pos/data/context/pos_error.h"
#include "tepali_core/base/errors.h"

namespace tepali {

PaymentAlertsWatch::PaymentAlertsWatch(const CheckoutSheet& sheet, std::function<bool()> shown,
                                       QObject* parent)
    : QObject(parent)
    , m_fetch(sheet.fetchAlerts)
    , m_claim(sheet.claimAlert)
    , m_enabled(sheet.alertsEnabled)
    , m_interval(sheet.alertPollInterval)
    , m_clock(sheet.now ? sheet.now : Clock::system())
    , m_allowed(sheet.alertsAllowed)
    , m_ring(sheet.ringAlert)
    , m_shown(std::move(shown)) {}

PaymentAlertsWatch::~PaymentAlertsWatch() {
    stop();
}

void PaymentAlertsWatch::open() {
    m_openedAt = now();
}

void PaymentAlertsWatch::stop() {
    // Clearing the pointer makes a second call do nothing and lets `_updatePolling` make a new
    // timer later. A fetch already under way is not cancelled; `poll` checks the sheet again when
    // it resumes.
    if (m_pollTimer) {
        m_pollTimer->stop();
        m_pollTimer->deleteLater();
        m_pollTimer = nullptr;
    }
}

bool PaymentAlertsWatch::active() const {
    return m_feed ? m_feed->active() : m_enabled.value_or(false);
}

QDateTime PaymentAlertsWatch::now() const {
    return m_clock->now();
}

bool PaymentAlertsWatch::noticePossible(const PaymentDraft& draft) const {
    return m_allowed && draft.yapeMethod() && !draft.nothingDue() && draft.taken().isEmpty() &&
           draft.split() == BillSplit::none;
}

bool PaymentAlertsWatch::_watches(const PaymentDraft& draft) const {
    if (draft.usesAlerts()) {
        return true;
    }
    if (!noticePossible(draft)) {
        return false;
    }
    // Before the first feed, polling is given up only when a poll failed and the model said the
    // feed is off. An unset `m_enabled` is not equal to false, so an unknown state keeps trying.
    if (!m_feed) {
        return !(m_feedFailed && m_enabled == false);
    }
    return m_feed->active() && m_feed->allowed();
}

QList<PaymentAlert> PaymentAlertsWatch::freeAlerts(const PaymentDraft& draft) const {
    QList<PaymentAlert> free;
    if (!m_feed) {
        return free;
    }
    QSet<QString> attached;
    for (const TakenPayment& taken : draft.taken()) {
        if (taken.alert) {
            attached.insert(taken.alert->id());
        }
    }
    for (const PaymentAlert& alert : m_feed->alerts()) {
        if (!attached.contains(alert.id())) {
            free.append(alert);
        }
    }
    return free;
}

std::optional<PaymentAlert> PaymentAlertsWatch::noticeCandidate(const PaymentDraft& draft) const {
    // A failed poll withholds the notice even though the last good feed is still held.
    if (!noticePossible(draft) || !m_feed || !m_feed->active() || !m_feed->allowed() || m_feedFailed ||
        draft.chosenAlert()) {
        return std::nullopt;
    }
    const Money due = draft.due();
    // An empty amount also differs from the due. Cash received typed by hand means the cashier is
    // counting cash, so no Yape is proposed over it.
    if (draft.amount() != due || (draft.method().isCash() && !draft.receivedFollowsAmount())) {
        return std::nullopt;
    }
    QList<PaymentAlert> candidates;
    for (const PaymentAlert& alert : freeAlerts(draft)) {
        if (alert.amount() == due && !m_setAside.contains(alert.id())) {
            candidates.append(alert);
        }
    }
    // Two free alerts of the same amount cannot be told apart, so neither is proposed until one is
    // set aside or attached to a payment.
    if (candidates.size() != 1) {
        return std::nullopt;
    }
    const PaymentAlert& only = candidates.first();
    // The date matters only for alerts of the first feed read. With an opening at 13:00:00, one
    // dated 12:57:00 passes and one dated 12:56:40 does not, yet the latter passes if it first
    // appears in a later feed.
    const bool arrivedLater = m_firstFeedIds && !m_firstFeedIds->contains(only.id());
    if (arrivedLater || only.date() >= m_openedAt.addSecs(-180)) {
        return only;
    }
    return std::nullopt;
}

bool PaymentAlertsWatch::update(const PaymentDraft& draft, bool claiming) {
    _updatePolling(draft);
    const std::optional<QString> silent = _silentPhoneNow();
    const bool silentChanged = silent != m_silentPhone;
    m_silentPhone = silent;
    // While claims wait, `m_notice` stays as it was and nothing rings.
    if (claiming) {
        return silentChanged;
    }
    const std::optional<PaymentAlert> notice = noticeCandidate(draft);
    const bool noticeChanged = notice != m_notice;
    m_notice = notice;
    // Remembering the id keeps a notice that disappears and returns from ringing twice.
    if (m_notice && !m_rung.contains(m_notice->id())) {
        m_rung.insert(m_notice->id());
        if (m_ring) {
            m_ring();
        }
    }
    return noticeChanged || silentChanged;
}

void PaymentAlertsWatch::_updatePolling(const PaymentDraft& draft) {
    if (_watches(draft) && m_shown()) {
        // An existing timer is left alone, so frequent updates do not keep restarting the
        // interval. The first poll goes through the event loop, so its signal cannot arrive in the
        // middle of `update`.
        if (!m_pollTimer) {
            m_pollTimer = new QTimer(this);
            m_pollTimer->setInterval(m_interval);
            connect(m_pollTimer, &QTimer::timeout, this, [this] { poll(); });
            m_pollTimer->start();
            QTimer::singleShot(0, this, [this] { poll(); });
        }
    } else {
        stop();
    }
}

QCoro::Task<> PaymentAlertsWatch::poll() {
    // A fetch slower than the interval makes later ticks return here instead of overlapping.
    if (m_polling || !m_shown() || !m_fetch) {
        co_return;
    }
    m_polling = true;
    QPointer<PaymentAlertsWatch> self(this);
    std::optional<PaymentAlertFeed> feed;
    try {
        auto fetching = m_fetch();
        feed = co_await std::move(fetching);
    } catch (const std::exception&) {
        // Any failure of the feed counts as a failed poll: the sheet says so and keeps polling.
        feed.reset();
    }
    // The watch may be destroyed during the await, so no member may be touched before this check.
    if (!self) {
        co_return;
    }
    // Cleared before the early returns below, or no later poll could ever run.
    m_polling = false;
    if (!m_shown()) {
        co_return;
    }
    if (!feed) {
        // Only the change to failed is signalled, and `m_feed` keeps the last good feed.
        if (!m_feedFailed) {
            m_feedFailed = true;
            Q_EMIT alertsChanged();
        }
        co_return;
    }
    if (!m_firstFeedIds) {
        QSet<QString> ids;
        for (const PaymentAlert& alert : feed->alerts()) {
            ids.insert(alert.id());
        }
        m_firstFeedIds = ids;
    }
    // After a failure even an identical feed goes past this branch, since the failed state has to
    // be cleared and told.
    if (!m_feedFailed && _sameFeed(m_feed, *feed)) {
        // The same feed still ages the notice and may silence the phone.
        if (m_notice || _silentPhoneNow() != m_silentPhone) {
            Q_EMIT alertsChanged();
        }
        co_return;
    }
    m_feed = std::move(*feed);
    m_feedFailed = false;
    Q_EMIT alertsChanged();
}

bool PaymentAlertsWatch::_sameFeed(const std::optional<PaymentAlertFeed>& old,
                                   const PaymentAlertFeed& fresh) {
    if (!old || old->active() != fresh.active() || old->allowed() != fresh.allowed() ||
        old->lastContact() != fresh.lastContact() || old->alerts().size() != fresh.alerts().size()) {
        return false;
    }
    // Ids are compared by position, so the same alerts in another order count as a new feed.
    for (qsizetype i = 0; i < fresh.alerts().size(); ++i) {
        if (old->alerts()[i].id() != fresh.alerts()[i].id()) {
            return false;
        }
    }
    return true;
}

std::optional<QString> PaymentAlertsWatch::_silentPhoneNow() const {
    if (!m_allowed || !m_feed || m_feedFailed) {
        return std::nullopt;
    }
    return m_feed->silentWarning(now());
}

void PaymentAlertsWatch::setAside(const QString& alertId) {
    m_setAside.insert(alertId);
}

// After the await only locals are used, which leaves the check for a destroyed watch to
// `claimEach`.
QCoro::Task<std::optional<ClaimRefusal>> PaymentAlertsWatch::claim(PaymentAlert alert) {
    std::optional<ClaimRefusal> refusal;
    try {
        if (!m_claim) {
            throw StateError(QStringLiteral("No hay cómo confirmar las alertas de Yape"));
        }
        auto claiming = m_claim(alert);
        co_await std::move(claiming);
    } catch (const PaymentAlertTakenException& error) {
        refusal = ClaimRefusal{true, error.message()};
    } catch (const TepaliError&) {
        refusal = ClaimRefusal{false, describePosError(std::current_exception())};
    }
    co_return refusal;
}

QCoro::Task<std::optional<RefusedClaim>>
PaymentAlertsWatch::claimEach(QList<std::optional<PaymentAlert>> alerts) {
    QPointer<PaymentAlertsWatch> self(this);
    // `k` counts the empty places too: with a1, none, a3 and a3 refused, the index returned is 2.
    for (qsizetype k = 0; k < alerts.size(); ++k) {
        if (!alerts[k]) {
            continue;
        }
        const PaymentAlert alert = *alerts[k];
        auto claiming = claim(alert);
        const std::optional<ClaimRefusal> refusal = co_await std::move(claiming);
        if (!self || !m_shown()) {
            co_return std::nullopt;
        }
        if (refusal) {
            m_setAside.insert(alert.id());
            co_return RefusedClaim{k, *refusal};
        }
    }
    co_return std::nullopt;
}

} // namespace tepali
