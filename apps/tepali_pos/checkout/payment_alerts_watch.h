#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/checkout/checkout_sheet.h"

class QTimer;

namespace tepali {

class PaymentDraft;

/// Why the claim of a Yape alert was refused.
struct ClaimRefusal {
    /// Another sale already holds the alert.
    bool taken = false;
    /// The refusal as the cashier reads it.
    QString reason;
};

/// The first refused claim of several: the place of its alert in the list claimed.
struct RefusedClaim {
    qsizetype index = 0;
    ClaimRefusal refusal;
};

/// The payment sheet's Yape alerts: it polls the alert feed while the sheet can use it, proposes the
/// one new Yape of the amount due as a notice (ringing once an alert) and claims the alerts the
/// sheet's payments carry. It owns its poll timer and stops it once the sheet is closed.
class PaymentAlertsWatch : public QObject {
    Q_OBJECT
public:
    /// `shown`: whether the sheet still shows; nothing is polled or changed once it does not.
    PaymentAlertsWatch(const CheckoutSheet& sheet, std::function<bool()> shown, QObject* parent = nullptr);
    ~PaymentAlertsWatch() override;

    /// Notices propose only what arrived from shortly before this moment.
    void open();
    /// Stops polling for good.
    void stop();

    const std::optional<PaymentAlertFeed>& feed() const { return m_feed; }
    bool feedFailed() const { return m_feedFailed; }
    /// The feed is on, as its last poll or the model's last feed said.
    bool active() const;
    /// The Yape proposed at the top of the sheet.
    const std::optional<PaymentAlert>& notice() const { return m_notice; }
    /// The warning that the business's phone has sent nothing for a while.
    const std::optional<QString>& silentPhone() const { return m_silentPhone; }
    QDateTime now() const;

    /// A notice may be shown: alerts allowed, a Yape method, something due, nothing taken, no split.
    bool noticePossible(const PaymentDraft& draft) const;
    /// The feed's alerts that no taken payment carries.
    QList<PaymentAlert> freeAlerts(const PaymentDraft& draft) const;
    /// The one new Yape of the amount due not set aside, while the entry is the whole amount due.
    std::optional<PaymentAlert> noticeCandidate(const PaymentDraft& draft) const;

    /// Brings the poll, the silent phone warning and, unless claims wait, the notice up to date with
    /// `draft`; true when what the sheet shows of them changed.
    bool update(const PaymentDraft& draft, bool claiming);
    /// One poll of the feed, unless one runs; `alertsChanged` when the sheet has to show it.
    QCoro::Task<> poll();
    /// The alert is never proposed again.
    void setAside(const QString& alertId);

    bool canClaim() const { return static_cast<bool>(m_claim); }
    /// Claims `alert` for this sale; none when it was claimed. Errors other than the system's own
    /// are thrown.
    QCoro::Task<std::optional<ClaimRefusal>> claim(PaymentAlert alert);
    /// Claims the alerts in order (none for a payment without one) and stops at the first refused,
    /// which is set aside; none when all were claimed or the sheet stopped showing.
    QCoro::Task<std::optional<RefusedClaim>> claimEach(QList<std::optional<PaymentAlert>> alerts);

Q_SIGNALS:
    /// The feed brought something the sheet shows.
    void alertsChanged();

private:
    bool _watches(const PaymentDraft& draft) const;
    void _updatePolling(const PaymentDraft& draft);
    std::optional<QString> _silentPhoneNow() const;
    static bool _sameFeed(const std::optional<PaymentAlertFeed>& old, const PaymentAlertFeed& fresh);

    std::function<QCoro::Task<PaymentAlertFeed>()> m_fetch;
    std::function<QCoro::Task<>(PaymentAlert)> m_claim;
    std::optional<bool> m_enabled;
    std::chrono::milliseconds m_interval;
    std::shared_ptr<const Clock> m_clock;
    bool m_allowed;
    std::function<void()> m_ring;
    std::function<bool()> m_shown;

    std::optional<PaymentAlertFeed> m_feed;
    bool m_feedFailed = false;
    bool m_polling = false;
    QTimer* m_pollTimer = nullptr;
    QDateTime m_openedAt;
    std::optional<QSet<QString>> m_firstFeedIds;
    QSet<QString> m_setAside;
    QSet<QString> m_rung;
    std::optional<PaymentAlert> m_notice;
    std::optional<QString> m_silentPhone;
};

} // namespace tepali
