#pragma once

#include <QString>

namespace tepali {

/// True when the backend key compiled into the program is a secret API key or a service-role
/// token, either of which would give every device full access to the business's data.
bool isSecretSupabaseKey();

/// The same judgement for any key. Malformed keys are not secret and never raise.
bool isSecretSupabaseKey(const QString& key);

} // namespace tepali
