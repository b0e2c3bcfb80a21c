#pragma once

#include <QString>

namespace tepali::test {

/// A real bcrypt hash of `pin` made by libxcrypt with a fresh random salt, as the back office stores
/// PIN hashes; `prefix` picks the "$2a$", "$2b$" or "$2y$" form.
QString bcryptHash(const QString& pin, int cost = 10, const char* prefix = "$2b$");

} // namespace tepali::test
