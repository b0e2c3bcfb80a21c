#pragma once

#include <QString>

namespace tepali {

/// The first grapheme of the trimmed name, upper-cased; "?" for a blank name. A worker's circle
/// and a product without a photo show it.
QString nameInitial(const QString& name);

} // namespace tepali
