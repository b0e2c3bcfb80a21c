#pragma once

#include <functional>

#include <QUrl>

#include <qcoro/qcorotask.h>

namespace tepali {

/// Opens an address outside the application and answers whether it could.
using ExternalLinkOpener = std::function<QCoro::Task<bool>(QUrl)>;

/// The application's one way to open a link outside it (the browser, the messaging app). Every
/// caller goes through this variable, so that one assignment changes it for the whole application
/// (test programs put a recorder here that answers no).
extern ExternalLinkOpener openExternalLink;

/// The default: the platform's link opener; any error answers no.
QCoro::Task<bool> _launchExternal(QUrl address);

} // namespace tepali
