#include "apps/tepali_pos/common/external_link.h"

#include <QDesktopServices>

namespace tepali {

ExternalLinkOpener openExternalLink = _launchExternal;

QCoro::Task<bool> _launchExternal(QUrl address) {
    // The opener reports its own failures (no browser, a refused address) as no.
    co_return QDesktopServices::openUrl(address);
}

} // namespace tepali
