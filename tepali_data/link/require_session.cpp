#include "tepali_data/link/require_session.h"

#include "tepali_core/base/errors.h"
#include "tepali_data/backend/backend_client.h"

namespace tepali {

const QString kSessionLostMessage = QStringLiteral(
    "El equipo perdió su sesión con el servidor: hay que vincularlo de nuevo (Ajustes de Android → Apps → "
    "Tepali POS → Borrar datos)");

void _requireSession(const BackendClient& client) {
    if (!client.hasSession()) {
        throw StateError(kSessionLostMessage);
    }
}

} // namespace tepali
