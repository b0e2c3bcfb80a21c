#pragma once

#include <optional>

#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/cash/cash_movement.h"
#include "tepali_core/cash/cash_session.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tepali {

class PosData;

/// The cash destination ("Turno"): the header with the drawer and the cash history, then the open
/// session's report with its movements, print and close; or, with the cash closed, the way to open
/// it and the last close; or, for a role without the cash, a notice. It stores nothing: every model
/// change draws it anew, so a session opened or closed on another device shows at once.
class ShiftScreen : public QWidget {
    Q_OBJECT
public:
    ShiftScreen(PosData& model, PosWorker worker, QWidget* parent = nullptr);

private:
    void rebuild();
    QWidget* header();
    QWidget* body();
    QWidget* noAccessBody();
    QWidget* closedBody();
    QWidget* openBody(const CashSession& session);

    QCoro::Task<> _open();
    QCoro::Task<> _movement(CashMovementKind kind);
    QCoro::Task<> _close(CashSession session);
    QCoro::Task<> _print();
    QCoro::Task<> _history();

    PosData& m_data;
    PosWorker m_worker;
    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
    QWidget* m_header = nullptr;
    QLabel* m_businessLine = nullptr;
    QWidget* m_body = nullptr;
    /// Whether the header carries the drawer button: the header is built again only when that changes,
    /// so a press in flight keeps its button.
    std::optional<bool> m_drawerShown;
};

} // namespace tepali
