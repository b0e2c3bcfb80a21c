#pragma once

#include <QString>
#include <QWidget>

#include "tepali_core/printing/printer_config.h"

namespace tepali {

class PaperWidthPicker;
class PosSegmented;
class SwitchRow;

/// What the three printer dialogs ask alike, under the connection: paper, character set, cutter,
/// roles (unless it is the device's first printer) and cash drawer.
class PrinterOptions : public QWidget {
    Q_OBJECT
public:
    struct Start {
        PaperWidth width;
        PrinterCodePage codePage;
        bool cut;
        bool isDefault;
        bool forReceipts;
        bool cashDrawer;
        /// The line under the cutter switch.
        QString cutLine;
        /// The first printer takes kitchen orders and receipts without asking.
        bool isFirst;
        /// The cutter follows the paper (on for 80 mm, off for 57/58 mm) until its switch is touched.
        bool cutFollowsPaper;
    };

    explicit PrinterOptions(Start start, QWidget* parent = nullptr);

    /// The printer's connection and name with the options chosen here.
    PrinterConfig::Fields apply(PrinterConfig::Fields fields) const;

private:
    void _setWidth(PaperWidth width);

    Start m_start;
    PaperWidth m_width;
    PrinterCodePage m_codePage;
    bool m_cutTouched;
    PaperWidthPicker* m_widthPicker;
    PosSegmented* m_codePagePicker;
    SwitchRow* m_cutPaper;
    SwitchRow* m_isDefault = nullptr;
    SwitchRow* m_forReceipts = nullptr;
    SwitchRow* m_cashDrawer;
};

} // namespace tepali
