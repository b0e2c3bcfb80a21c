#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/cash/cash_page.h"
#include "tepali_core/cash/cash_report.h"
#include "tepali_ui/widgets/settings_tone.h"

class QScrollArea;

namespace tepali {

class PosData;

/// "Vie 07/03": the local weekday's abbreviation and the day and month.
QString dayMonth(const QDateTime& time);
/// "Vie 07/03 · 09:15 → 23:40"; both dates when the session closed another day; "· desde 09:15"
/// while open.
QString sessionRange(const CashReport& report);
/// The status of a session in the history: "Caja abierta" while open, "Sin conteo" for a close
/// without a count, else the difference in its tone.
SettingsStatus historyStatus(const CashReport& report);

/// "Historial de cajas": the business's cash sessions, newest first, a page at a time as the model
/// gives them; a tap opens a session's report. It keeps only the list it loaded.
class CashHistoryScreen : public CashPage {
    Q_OBJECT
public:
    CashHistoryScreen(QWidget* context, PosData& model, PosWorker worker);

    /// Pushes the history over `context`'s window and finishes when it is closed.
    static QCoro::Task<> open(QWidget* context, PosData& data, PosWorker worker);

    const QList<CashReport>& reports() const { return m_reports; }
    bool loading() const { return m_loading; }

private:
    QCoro::Task<> _fetch(bool next = false);
    void _reload();
    void _loadMore();
    /// Does nothing while a load runs; else marks one as running, clears the message and fetches.
    void _startLoad(bool next);
    QCoro::Task<> _openReport(CashReport report);
    void _body();

    PosData& m_data;
    PosWorker m_worker;
    QList<CashReport> m_reports;
    bool m_hasMore = false;
    bool m_loading = true;
    std::optional<QString> m_message;
    QScrollArea* m_scroll;
    QWidget* m_refresh;
};

/// One session's report on a page of its own ("Cierre del Vie 07/03"), with "Imprimir".
class CashReportScreen : public CashPage {
    Q_OBJECT
public:
    CashReportScreen(QWidget* context, PosData& model, PosWorker worker, CashReport report);

private:
    QCoro::Task<> _print();

    PosData& m_data;
    PosWorker m_worker;
    CashReport m_report;
};

} // namespace tepali
