#pragma once

#include <functional>

#include <QWidget>

#include "apps/tepali_pos/shell/home_notices.h"
#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_ui/nav/destinations.h"

namespace tepali {

class PosData;
class TepaliAppShell;

/// The home shell of a signed-in worker: the kit's app shell with the five destinations kept alive
/// side by side, the worker button that goes back to the PIN screen, and the model's one-time
/// notices shown as floating messages. It starts at the sale destination.
class PosHome : public QWidget {
    Q_OBJECT
public:
    PosHome(PosData& model, PosWorker worker, std::function<void()> onSwitchWorker,
            std::function<void()> onUnlinked = {}, QWidget* parent = nullptr);

    TepaliDestination destination() const { return m_destination; }
    void setDestination(TepaliDestination destination);

private:
    QWidget* _screenFor(TepaliDestination destination);
    void _onDataChanged();

    PosData& m_data;
    PosWorker m_worker;
    std::function<void()> m_onSwitchWorker;
    std::function<void()> m_onUnlinked;
    TepaliDestination m_destination = TepaliDestination::home;
    HomeNotices m_notices;
    TepaliAppShell* m_shell;
};

} // namespace tepali
