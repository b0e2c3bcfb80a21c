#pragma once

#include <functional>
#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/settings/sync_state.h"
#include "apps/tepali_pos/settings/parts/live_section.h"

namespace tepali {

class PosData;

/// The body of the sync section: one banner per problem (or one that says how things stand), when
/// each kind of work last reached the server, what is still pending, and "Sincronizar ahora",
/// which runs `onSync` and shows only through the state it changes. `alertsLabel`, when given, says
/// which orders sound on this device.
QWidget* syncSection(const SyncState& state, const std::optional<QString>& alertsLabel,
                     const std::function<void()>& onSync);

/// The sync section of a linked device, drawn again from the model on every change: "Sincronizar
/// ahora" runs the model's refresh, whose progress and failures show only through the model's state.
/// The orders that sound are those of `worker`, the one shown.
class SyncSection : public LiveSection {
    Q_OBJECT
public:
    SyncSection(PosData& model, // the back end's sync figures and the refresh are the whole model's
                PosWorker worker, QWidget* parent = nullptr);

protected:
    void build(QVBoxLayout* column) override;

private:
    QCoro::Task<> _sync();

    PosData& m_data; // the back end's sync figures are read and refreshed through the model
    PosWorker m_worker;
};

} // namespace tepali
