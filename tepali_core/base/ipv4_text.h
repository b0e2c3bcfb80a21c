#pragma once

#include <QString>

namespace tepali {

/// A dotted IPv4 address with each group in plain decimal ("192.168.001.010" gives "192.168.1.10"):
/// readers such as Qt's take a group with a leading zero as octal, so staff typing "010" for 10 would
/// reach another host. Groups that are not whole numbers are kept as written.
QString plainDecimalIPv4(const QString& dotted);

} // namespace tepali
