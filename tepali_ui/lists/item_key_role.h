#pragma once

#include <Qt>

namespace tepali {

/// The data role under which a row of an item view holds its key, as a widget holds its key in its
/// object name: the tests reach rows by it.
inline constexpr int kItemKeyRole = Qt::UserRole;

} // namespace tepali
