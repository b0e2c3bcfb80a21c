#pragma once

#include <QString>

namespace tepali {

class BackendClient;

/// The message of a device that lost its sign-in session and has to be linked again, with the way
/// back on this platform.
extern const QString kSessionLostMessage;

/// Returns when the backend client holds a sign-in session; raises a `StateError` with the
/// session-lost message otherwise. The device's backend services call it before every request,
/// outside their own error translation, so the message reaches their callers unchanged.
void _requireSession(const BackendClient& client);

} // namespace tepali
