#pragma once

#include <QString>

namespace tepali {

/// Values fixed when the program is built (CMake cache variables of the same names).
struct BuildSettings {
    /// TEPALI_BACKEND_KEY: the hosted backend's publishable key; compiled in, so readable by anyone.
    static QString backendKey();
    /// TEPALI_VERSION: the installed version and build, "0.53.0+53".
    static QString versionText();
    /// TEPALI_UPDATE_CHANNEL: the platform key of this program in the published version list.
    static QString updateChannel();
    /// TEPALI_DOWNLOAD_HOST: the maker's download site, serving the version list and the installers.
    static QString downloadHost();
    /// TEPALI_BACKEND_URL: the hosted backend's address; empty in the demonstration build.
    static QString backendUrl();
    /// TEPALI_MAP_SEARCH_URL: the public map-search service, without a final "/".
    static QString mapSearch();
    /// TEPALI_CHAT_LINK_BASE: the click-to-chat address that a phone number in digits completes.
    static QString chatLinkBase();
    /// TEPALI_INVOICE_LOOKUP_URL: where a customer looks up an electronic document of the invoicing provider.
    static QString invoiceLookup();
    /// TEPALI_INVOICE_AUTHORISATION: the tax authority's resolution number that authorises the provider.
    static QString invoiceAuthorisation();
};

} // namespace tepali
