#pragma once

#include <functional>
#include <memory>

#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/clock.h"
#include "tepali_data/device/device_identity.h"

namespace tepali {

class BackendClient;
class PosData;
class TepaliLocalDatabase;

/// What start-up hands the road that opens a linked device.
struct LinkedOpening {
    std::shared_ptr<BackendClient> client;
    std::shared_ptr<TepaliLocalDatabase> database;
    DeviceIdentity identity;
    std::shared_ptr<const Clock> clock;
    /// Replaces the loading page's text; does nothing once start-up is gone.
    std::function<void(QString)> setStatus;
};

/// Opens the model of a linked device over its open database: builds the backend services and the
/// model, starts it and, while no worker can sign in yet, says "Descargando la carta y los
/// trabajadores…" and awaits the first configuration pull (with workers it starts the pull behind).
/// Answers the started model; a model that failed to start is disposed before its error goes on.
using LinkedRoad = std::function<QCoro::Task<std::unique_ptr<PosData>>(LinkedOpening opening)>;

} // namespace tepali
