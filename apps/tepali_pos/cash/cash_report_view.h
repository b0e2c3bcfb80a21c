#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/base/money.h"
#include "tepali_core/cash/cash_report.h"
#include "tepali_ui/widgets/settings_tone.h"

class QBoxLayout;
class QGridLayout;

namespace tepali {

class PosPrinters;

/// `ok` when the count matched, `problem` when cash is missing, `wait` when there is cash over.
SettingsTone differenceTone(Money difference);
/// "Abrió Nora · 14/12 09:15".
QString openedLine(const CashReport& report);
/// "Cerró Nora · 14/12 23:40"; none unless both who closed and when are known.
std::optional<QString> closedLine(const CashReport& report);
/// What a closed session's difference reads: the difference's own label once counted, "Sin conteo"
/// when the cash was never counted (a zero difference would claim the drawer matched).
QString closedDifferenceLabel(const CashReport& report);

/// One cash session's report as a column of cards: the state of the cash, the caller's `actions`,
/// four figures, the drawer arithmetic beside the sales, late sales, refunds of earlier sessions,
/// the movements newest first, the closing signature and a grey `note`. It reads only the report;
/// from 760 pixels wide the figures stand in four columns and the two middle cards side by side.
class CashReportView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 760;

    CashReportView(CashReport report, QList<QWidget*> actions = {},
                   std::optional<QString> note = std::nullopt, QWidget* parent = nullptr);

    const CashReport& report() const { return m_report; }
    bool wide() const { return m_wide; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool wide);

    CashReport m_report;
    bool m_wide = false;
    QList<QWidget*> m_stats;
    QGridLayout* m_statsGrid = nullptr;
    QBoxLayout* m_cards = nullptr;
};

/// Prints `report` on this device ("Reporte de caja" while open, "Cierre de caja" once closed) and
/// shows the outcome over `context`: the printer's message or the preview; a failure as a message.
QCoro::Task<> printCashReportFrom(QWidget* context, PosPrinters& printers, CashReport report,
                                  PosWorker worker);

} // namespace tepali
