/*
 * Gives each state of the kitchen-display link a prefixed text name, so `connected` becomes
 * "KitchenLinkStatus.connected".
 */
#include "apps/tepali_pos/data/kitchen/kitchen_connection.h"

namespace tepali {

QString toString(KitchenLinkStatus status) {
    const auto name = [status] {
        switch (status) {
        case KitchenLinkStatus::notUsed:
            return QStringLiteral("notUsed");
        case KitchenLinkStatus::noKey:
            return QStringLiteral("noKey");
        case KitchenLinkStatus::noKitchen:
            return QStringLiteral("noKitchen");
        case KitchenLinkStatus::searching:
            return QStringLiteral("searching");
        case KitchenLinkStatus::connected:
            return QStringLiteral("connected");
        case KitchenLinkStatus::unreachable:
            return QStringLiteral("unreachable");
        // This case leaves the switch for the return below it, so the lambda returns a name on
        // every path; a value outside the enumerators would read "otherVersion" too.
        case KitchenLinkStatus::otherVersion:
            break;
        }
        return QStringLiteral("otherVersion");
    };
    return QStringLiteral("KitchenLinkStatus.") + name();
}

} // namespace tepali
