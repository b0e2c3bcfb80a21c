#pragma once

#include <optional>

#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/cash/cash_movement.h"
#include "tepali_core/cash/cash_report.h"
#include "tepali_core/cash/cash_session.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tepali {

class PosData;

/// The cash destination ("Turno"): the header with the drawer and the cash history, then the open
/// session's report with its movements, print and close; or, with the cash closed, the way to open
/// it and the last close; or, for a role without the cash, a notice. Every model change that changes
/// what the body shows draws it anew, so a session opened or closed on another device shows at once.
class ShiftScreen : public QWidget {
    Q_OBJECT
public:
    ShiftScreen(PosData& model, PosWorker worker, QWidget* parent = nullptr);

private:
    /// What the body shows of the model: the session (or the last one), its report and the count of
    /// open tickets. The body is made again only when these change; most notifications (a line sent to
    /// the kitchen, a printer's state) leave them as they were.
    struct BodyFacts {
        std::optional<CashSession> session;
        std::optional<CashReport> report;
        qsizetype openTickets = 0;

        bool operator==(const BodyFacts&) const = default;
    };

    void rebuild();
    BodyFacts bodyFacts() const;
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
    /// What the body was made from.
    BodyFacts m_bodyFacts;
    /// Whether the header carries the drawer button: the header is built again only when that changes,
    /// so a press in flight keeps its button.
    std::optional<bool> m_drawerShown;
};

} // namespace tepali
