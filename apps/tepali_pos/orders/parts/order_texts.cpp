#include "apps/tepali_pos/orders/parts/order_texts.h"

namespace tepali {

QString productCount(int count) {
    return count == 1 ? QStringLiteral("1 producto") : QString::number(count) + QStringLiteral(" productos");
}

QString qrOrderAgo(const QDateTime& time, const QDateTime& now) {
    const qint64 minutes = time.secsTo(now) / 60;
    return minutes >= 1 ? QStringLiteral("hace ") + QString::number(minutes) + QStringLiteral(" min")
                        : QStringLiteral("recién");
}

QString deliveryOrderAgo(const QDateTime& time, const QDateTime& now) {
    const qint64 minutes = time.secsTo(now) / 60;
    if (minutes < 1) {
        return QStringLiteral("recién");
    }
    if (minutes < 60) {
        return QStringLiteral("hace ") + QString::number(minutes) + QStringLiteral(" min");
    }
    return QStringLiteral("hace ") + QString::number(minutes / 60) + QStringLiteral(" h");
}

} // namespace tepali
