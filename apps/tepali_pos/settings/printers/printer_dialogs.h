#pragma once

#include <optional>

#include <QString>

#include "apps/tepali_pos/settings/parts/form_dialog.h"
#include "tepali_core/printing/printer_config.h"

class QLineEdit;

namespace tepali {

class PrinterOptions;

/// Adds or edits a network printer reached by its IP address and port. "Guardar" checks the name,
/// the address and the port and answers the printer; the dialog stores nothing. The address is
/// answered in plain decimal, so "192.168.001.010" reaches 192.168.1.10 and not an octal host.
class PrinterDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;

    /// `id`: the edited printer's, or a new one; `isFirst`: the device has no printer yet, so the
    /// printer takes kitchen orders and receipts without asking.
    PrinterDialog(QWidget* context, QString id, std::optional<PrinterConfig> current, bool isFirst);

    /// The printer once "Guardar" passed its checks; nothing otherwise.
    const std::optional<PrinterConfig>& outcome() const { return m_outcome; }

private:
    void _save();

    QString m_id;
    std::optional<PrinterConfig> m_current;
    bool m_isFirst;
    QLineEdit* m_name;
    QLineEdit* m_host;
    QLineEdit* m_port;
    PrinterOptions* m_options;
    std::optional<PrinterConfig> m_outcome;
};

} // namespace tepali
