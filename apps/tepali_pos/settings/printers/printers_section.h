#pragma once

#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/settings/parts/live_section.h"
#include "tepali_core/printing/printer_config.h"

namespace tepali {

class PosBusiness;
class PosKitchen;
class PosPrinters;

/// The body of the settings' printers section: what this device prints where (with the gaps and
/// repeats of its kitchen routing), the receipt on charge, the kitchen print queue, one card per
/// printer and the buttons that add one. It keeps nothing: every change goes through the model and
/// shows on the next drawing; a worker without `printersManage` sees everything but changes nothing
/// except the test page and the queue retry.
class PrintersSection : public LiveSection {
    Q_OBJECT
public:
    /// Shows and changes `printers`, with `business`'s categories and `kitchen`'s output.
    PrintersSection(PosBusiness& business, PosPrinters& printers, const PosKitchen& kitchen, PosWorker worker,
                    QWidget* parent = nullptr);

protected:
    void build(QVBoxLayout* column) override;

private:
    bool _canManage() const;
    QWidget* summaryCard() const;
    QWidget* receiptModeCard();
    QWidget* printerCard(const PrinterConfig& printer);
    QWidget* emptyListCard() const;
    QWidget* addButtons();

    /// Shows the dialog of the printer's connection, saves its answer and, for a second kitchen
    /// printer just added, asks for its kitchen orders.
    QCoro::Task<> _add(std::optional<PrinterConfig> current,
                       PrinterConnection kind = PrinterConnection::network);
    /// Asks what kitchen orders the printer prints and applies the answer.
    QCoro::Task<> _chooseOrders(PrinterConfig printer);
    /// Awaits `action`; shows `done` on success and the model's message on failure while the section
    /// is shown. Answers whether it succeeded.
    QCoro::Task<bool> _run(QCoro::Task<> action, std::optional<QString> done);

    PosBusiness& m_business;
    PosPrinters& m_printers;
    const PosKitchen& m_kitchen;
    PosWorker m_worker;
};

} // namespace tepali
