#pragma once

#include <QString>

namespace tepali {

/// Outside services named on papers and links, fixed when the program is built (CMake cache
/// variables TEPALI_MAP_SEARCH_URL, TEPALI_INVOICE_LOOKUP_URL and TEPALI_INVOICE_AUTHORISATION).
struct ServiceAddresses {
    /// The public map-search service, without a final "/": "https://www.google.com/maps".
    static QString mapSearch();
    /// Where a customer looks up an electronic document of the invoicing provider.
    static QString invoiceLookup();
    /// The tax authority's resolution number that authorises the invoicing provider.
    static QString invoiceAuthorisation();
};

} // namespace tepali
