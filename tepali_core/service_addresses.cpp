/*
 * Serves values fixed at compile time as QString, decoding the macros as UTF-8 on each call; a
 * different value requires a rebuild.
 */
#include "tepali_core/service_addresses.h"

#include "tepali_service_addresses.h"

namespace tepali {

QString ServiceAddresses::mapSearch() {
    return QString::fromUtf8(TEPALI_BUILD_MAP_SEARCH_URL);
}

QString ServiceAddresses::invoiceLookup() {
    return QString::fromUtf8(TEPALI_BUILD_INVOICE_LOOKUP_URL);
}

QString ServiceAddresses::invoiceAuthorisation() {
    return QString::fromUtf8(TEPALI_BUILD_INVOICE_AUTHORISATION);
}

} // namespace tepali
