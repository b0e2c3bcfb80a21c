#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

namespace tepali {

/// "1 producto", else the number followed by " productos".
QString productCount(int count);

/// How long ago a QR order was placed, in whole minutes however many: "hace 75 min"; under a minute
/// (or in the future) "recién".
QString qrOrderAgo(const QDateTime& time, const QDateTime& now);
/// The same for an order placed `seconds` ago.
QString qrOrderAgo(qint64 seconds);

/// How long ago a link order was placed: "recién" under a minute (or in the future), "hace 59 min"
/// under an hour, then whole hours: "hace 1 h", "hace 2 h".
QString deliveryOrderAgo(const QDateTime& time, const QDateTime& now);
/// The same for an order placed `seconds` ago.
QString deliveryOrderAgo(qint64 seconds);

/// How long ago each order of a list was placed, for a list read again at every notification: an
/// order's local time is turned into a point in time once, while the order stays, since each turn
/// reads the system's time zone (a file) and a list of fifty orders would spend a frame on it.
class OrderAges {
public:
    /// Starts a reading of the list at `now`; the orders not asked about since the last start are
    /// forgotten.
    void start(const QDateTime& now);
    /// The seconds from `time`, when the order `id` was placed, to the start's now.
    qint64 secondsSince(const QString& id, const QDateTime& time);

private:
    struct Placed {
        QDateTime time;
        qint64 msecs;
    };

    qint64 m_now = 0;
    QHash<QString, Placed> m_placed;
    QHash<QString, Placed> m_before;
};

} // namespace tepali
