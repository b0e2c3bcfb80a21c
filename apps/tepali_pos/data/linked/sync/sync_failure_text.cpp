#include "apps/tepali_pos/data/linked/sync/sync_failure_text.h"

#include "tepali_core/base/errors.h"
#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/link/supabase_link_backend.h"
#include "tepali_data/services/service_call.h"

namespace tepali {

namespace {

QString errorText(const std::exception& error) {
    if (const auto* known = dynamic_cast<const TepaliError*>(&error)) {
        return known->message();
    }
    return QString::fromUtf8(error.what());
}

/// Whether `error` means a lost connection: the services' own test, or a time-out named in the
/// text of an error from elsewhere, in any letter case.
bool lostConnection(const std::exception& error) {
    return isUnreachable(error) || lowerCasedText(error).contains(QLatin1String("timeout"));
}

/// The text of a failure as the sync section shows it: a lost connection gets `offline`, the back
/// end's own refusal and any unexpected error `prefix` and their text, a service's sentence stays.
QString describe(const std::exception& error, const QString& offline, const QString& prefix) {
    if (lostConnection(error)) {
        return offline;
    }
    if (dynamic_cast<const BackendError*>(&error) == nullptr &&
        dynamic_cast<const StateError*>(&error) != nullptr) {
        return errorText(error);
    }
    return prefix + errorText(error);
}

} // namespace

QString describeUploadError(const std::exception& error) {
    return describe(
        error,
        QStringLiteral("Sin internet: las ventas están guardadas en este equipo y se subirán solas al "
                       "volver la conexión"),
        QStringLiteral("No se pudo subir: "));
}

QString describeSyncError(const std::exception& error) {
    return describe(error, QStringLiteral("Sin internet: se usan los datos guardados en este equipo"),
                    QStringLiteral("No se pudo sincronizar: "));
}

} // namespace tepali
