/*
 * Turns the TEPALI_BUILD_ macros, texts fixed at compile time, into QString values for the rest of
 * the program. Each call decodes its macro as UTF-8 and returns a new string. Nothing is cached or
 * checked here, and a changed value takes effect only after a rebuild.
 */
#include "tepali_core/release/build_settings.h"

#include "tepali_build_settings.h"

namespace tepali {

QString BuildSettings::backendKey() {
    return QString::fromUtf8(TEPALI_BUILD_BACKEND_KEY);
}

QString BuildSettings::versionText() {
    return QString::fromUtf8(TEPALI_BUILD_VERSION);
}

QString BuildSettings::updateChannel() {
    return QString::fromUtf8(TEPALI_BUILD_UPDATE_CHANNEL);
}

QString BuildSettings::downloadHost() {
    return QString::fromUtf8(TEPALI_BUILD_DOWNLOAD_HOST);
}

QString BuildSettings::backendUrl() {
    return QString::fromUtf8(TEPALI_BUILD_BACKEND_URL);
}

QString BuildSettings::mapSearch() {
    return QString::fromUtf8(TEPALI_BUILD_MAP_SEARCH_URL);
}

QString BuildSettings::chatLinkBase() {
    return QString::fromUtf8(TEPALI_BUILD_CHAT_LINK_BASE);
}

QString BuildSettings::invoiceLookup() {
    return QString::fromUtf8(TEPALI_BUILD_INVOICE_LOOKUP_URL);
}

QString BuildSettings::invoiceAuthorisation() {
    return QString::fromUtf8(TEPALI_BUILD_INVOICE_AUTHORISATION);
}

} // namespace tepali
