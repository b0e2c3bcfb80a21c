/*
 * Turns four macros fixed at build time into UTF-8 decoded strings; each call builds its string
 * anew, and nothing here changes at run time.
 */
#include "tepali_core/build_settings.h"

#include "tepali_build_settings.h"

namespace tepali {

QString BuildSettings::backendKey() { return QString::fromUtf8(TEPALI_BUILD_BACKEND_KEY); }

QString BuildSettings::versionText() { return QString::fromUtf8(TEPALI_BUILD_VERSION); }

QString BuildSettings::updateChannel() { return QString::fromUtf8(TEPALI_BUILD_UPDATE_CHANNEL); }

QString BuildSettings::downloadHost() { return QString::fromUtf8(TEPALI_BUILD_DOWNLOAD_HOST); }

} // namespace tepali
