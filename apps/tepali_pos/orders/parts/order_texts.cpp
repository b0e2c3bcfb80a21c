/*
 * Puts product counts and order ages into Spanish words. The functions taking two times reduce
 * them to seconds and hand these to the ones taking seconds. For a whole list, OrderAges gives the
 * seconds instead, once a reading has been started.
 */
#include "apps/tepali_pos/orders/parts/order_texts.h"

#include <utility>

namespace tepali {

QString productCount(int count) {
    return count == 1 ? QStringLiteral("1 producto") : QString::number(count) + QStringLiteral(" productos");
}

QString qrOrderAgo(const QDateTime& time, const QDateTime& now) {
    return qrOrderAgo(time.secsTo(now));
}

QString qrOrderAgo(qint64 seconds) {
    // Division drops the remainder toward zero, so 59 seconds and -30 seconds both give 0 minutes.
    const qint64 minutes = seconds / 60;
    return minutes >= 1 ? QStringLiteral("hace ") + QString::number(minutes) + QStringLiteral(" min")
                        : QStringLiteral("recién");
}

QString deliveryOrderAgo(const QDateTime& time, const QDateTime& now) {
    return deliveryOrderAgo(time.secsTo(now));
}

QString deliveryOrderAgo(qint64 seconds) {
    const qint64 minutes = seconds / 60;
    if (minutes < 1) {
        return QStringLiteral("recién");
    }
    if (minutes < 60) {
        return QStringLiteral("hace ") + QString::number(minutes) + QStringLiteral(" min");
    }
    // Hours are cut, not rounded: 119 minutes show as 1 h.
    return QStringLiteral("hace ") + QString::number(minutes / 60) + QStringLiteral(" h");
}

void OrderAges::start(const QDateTime& now) {
    m_now = now.toMSecsSinceEpoch();
    // The last reading's entries stay available for one more round.
    m_before = std::move(m_placed);
    m_placed.clear();
}

qint64 OrderAges::secondsSince(const QString& id, const QDateTime& time) {
    auto placed = m_placed.constFind(id);
    if (placed == m_placed.cend() || placed->time != time) {
        const auto before = m_before.constFind(id);
        // Two times of one offset compare without a turn through the time zone.
        const bool known = before != m_before.cend() && before->time == time;
        // An order whose time changed is converted anew, even under a known id.
        placed = m_placed.insert(id, {time, known ? before->msecs : time.toMSecsSinceEpoch()});
    }
    return (m_now - placed->msecs) / 1000;
}

} // namespace tepali
