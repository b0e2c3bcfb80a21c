#pragma once

#include <QList>
#include <QUrl>

namespace tepali {

/// Every link the screens under test asked to open, in order. The test program puts this recorder
/// in place of the application's link opener before any test runs: no test opens a browser, and
/// every link answers no.
QList<QUrl>& openedLinks();

} // namespace tepali
