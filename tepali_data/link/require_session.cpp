#include "tepali_data/link/require_session.h"

#include "tepali_core/base/errors.h"
#include "tepali_data/backend/backend_client.h"

namespace tepali {

// On Android the system's "Borrar datos" is the way back. A desktop has no such step, and deleting
// the program's files by hand would drop unsent sales without a word; this program's own unlink
// works without a session and lists what is lost before it deletes anything.
#if defined(Q_OS_ANDROID)
const QString kSessionLostMessage = QStringLiteral(
    "El equipo perdió su sesión con el servidor: hay que vincularlo de nuevo (Ajustes de Android → Apps → "
    "Tepali POS → Borrar datos)");
#else
const QString kSessionLostMessage =
    QStringLiteral("El equipo perdió su sesión con el servidor: hay que vincularlo de nuevo (Configuración → "
                   "Este equipo → Desvincular este equipo)");
#endif

void _requireSession(const BackendClient& client) {
    if (!client.hasSession()) {
        throw StateError(kSessionLostMessage);
    }
}

} // namespace tepali
