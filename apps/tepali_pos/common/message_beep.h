#pragma once

#include <QtGlobal>

namespace tepali {

/// Plays a Windows message beep of `kind` (MessageBeep of user32.dll, looked up once at its first
/// use) and answers whether Windows played it. Raises an UnsupportedError where there is no such
/// function, as on every system but Windows.
bool messageBeep(quint32 kind);

} // namespace tepali
