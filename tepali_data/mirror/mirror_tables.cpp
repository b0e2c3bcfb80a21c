/*
 * Supplies the fixed list of tables a configuration pull walks and the column that narrows each
 * one to a single business.
 */
#include "tepali_data/mirror/mirror_tables.h"

namespace tepali {

const QStringList& mirroredTables() {
    // Built once, on the first call; its static lifetime lets a coroutine loop over the returned
    // reference across suspensions.
    static const QStringList kTables{QStringLiteral("businesses"),       QStringLiteral("roles"),
                                     QStringLiteral("workers"),          QStringLiteral("devices"),
                                     QStringLiteral("payment_methods"),  QStringLiteral("categories"),
                                     QStringLiteral("products"),         QStringLiteral("modifiers"),
                                     QStringLiteral("modifier_options"), QStringLiteral("product_modifiers"),
                                     QStringLiteral("discounts"),        QStringLiteral("dining_areas"),
                                     QStringLiteral("dining_tables"),    QStringLiteral("customers")};
    return kTables;
}

QString businessFilterColumn(const QString& table) {
    // Any other name falls through to "business_id", the deletion log included.
    return table == QLatin1String("businesses") ? QStringLiteral("id") : QStringLiteral("business_id");
}

} // namespace tepali
