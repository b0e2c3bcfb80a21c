/*
 * Builds fixed kitchen data for tests, where only the key's fill byte and the order's id, time and
 * ticket vary.
 */
#include "tepali_data/testing/kitchen_test_orders.h"

namespace tepali {

QString testLanKey(char fill) {
    // 32 equal bytes give 44 Base64 characters, the last one padding. The same fill gives the same
    // key, so two sides agree by sharing it.
    return QString::fromLatin1(QByteArray(32, fill).toBase64());
}

KitchenOrder testKitchenOrder(const QString& id, const QDateTime& sentAt, const QString& ticketId) {
    KitchenOrder::Fields fields;
    fields.id = id;
    fields.ticketId = ticketId;
    fields.deviceId = QStringLiteral("equipo-1");
    fields.orderNumber = QStringLiteral("12");
    fields.label = QStringLiteral("Mesa 4");
    fields.labelAt = sentAt;
    // Line ids derive from the order id: order "o1" has lines "o1-a" and "o1-b".
    fields.items = {
        KitchenItem({.id = id + QStringLiteral("-a"),
                     .name = QStringLiteral("Lomo saltado"),
                     .quantity = 2,
                     .options = {QStringLiteral("Término: Tres cuartos")},
                     .categoryId = QStringLiteral("fondos")}),
        KitchenItem({.id = id + QStringLiteral("-b"),
                     .name = QStringLiteral("Chicha morada"),
                     .quantity = 1,
                     .note = QStringLiteral("sin hielo")}),
    };
    fields.sentBy = QStringLiteral("trabajador-1");
    fields.sentByName = QStringLiteral("Rosa");
    fields.sentAt = sentAt;
    return KitchenOrder(fields);
}

} // namespace tepali
