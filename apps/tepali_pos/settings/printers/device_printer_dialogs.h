#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/printing/bluetooth_printer_choice.h"
#include "apps/tepali_pos/settings/parts/form_dialog.h"
#include "tepali_core/printing/printer_config.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace tepali {

class PrinterOptions;

/// One device a printer dialog offers: what the printer config keeps (`value`: a Bluetooth
/// address or a Windows printer name) and what the row shows.
struct DeviceChoice {
    QString value;
    QString name;
};

/// The texts that tell the Bluetooth and Windows dialogs apart.
struct DeviceDialogTexts {
    QString title;
    QString instruction;
    QString listHeading;
    QString emptyList;
    QString rowKeyPrefix;
    QString noticeKey;
    QString exampleName;
    QString nameMessage;
    QString deviceMessage;
};

/// A printer dialog whose connection is chosen in a list of this device's printers, asked of the
/// model when the dialog opens and again on "Buscar de nuevo"; only the newest answer shows.
class DevicePrinterDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 460;

    /// The printer once "Guardar" passed; nothing otherwise.
    const std::optional<PrinterConfig>& outcome() const { return m_outcome; }

protected:
    DevicePrinterDialog(QWidget* context, DeviceDialogTexts texts, QString id,
                        std::optional<PrinterConfig> current, std::optional<DeviceChoice> chosen,
                        PrinterOptions* options);

    /// Asks the model for the devices; a refusal comes back as an exception.
    virtual QCoro::Task<QList<DeviceChoice>> listDevices() = 0;
    /// The printer's connection fields for the chosen device.
    virtual PrinterConfig::Fields connection(const DeviceChoice& chosen) const = 0;
    /// A notice for an answer that has devices; none on the base.
    virtual QString noticeFor(const QList<DeviceChoice>& devices) const;

    const std::optional<DeviceChoice>& chosen() const { return m_chosen; }
    /// Asks for the list once the subclass is built.
    void start();

private:
    QCoro::Task<> _search();
    /// `failed`: the notice is the model's refusal or failure, in problem red.
    void showList(const QList<DeviceChoice>& devices, const QString& notice, bool failed);
    /// `failed`: in problem red.
    void showNotice(const QString& notice, bool failed);
    void choose(const DeviceChoice& device);
    /// Checks the chosen device's row and names it under the list.
    void showChosen();
    void _save();

    DeviceDialogTexts m_texts;
    QString m_id;
    std::optional<PrinterConfig> m_current;
    std::optional<DeviceChoice> m_chosen;
    int m_search = 0;
    QWidget* m_list;
    QVBoxLayout* m_listColumn;
    QLabel* m_notice;
    QProgressBar* m_searching;
    /// The devices of the newest answer, each with its row.
    QList<std::pair<DeviceChoice, QPushButton*>> m_rows;
    QLabel* m_chosenLabel;
    QLineEdit* m_name;
    PrinterOptions* m_options;
    std::optional<PrinterConfig> m_outcome;
};

/// Adds or edits a printer paired over Bluetooth.
class BluetoothPrinterDialog : public DevicePrinterDialog {
    Q_OBJECT
public:
    using Loader = std::function<QCoro::Task<QList<BluetoothPrinterChoice>>()>;
    BluetoothPrinterDialog(QWidget* context, QString id, std::optional<PrinterConfig> current, bool isFirst,
                           Loader loader);

protected:
    QCoro::Task<QList<DeviceChoice>> listDevices() override;
    PrinterConfig::Fields connection(const DeviceChoice& chosen) const override;

private:
    Loader m_loader;
};

/// Adds or edits a receipt printer installed in the Windows print spooler.
class WindowsPrinterDialog : public DevicePrinterDialog {
    Q_OBJECT
public:
    using Loader = std::function<QCoro::Task<QStringList>()>;
    WindowsPrinterDialog(QWidget* context, QString id, std::optional<PrinterConfig> current, bool isFirst,
                         Loader loader);

protected:
    QCoro::Task<QList<DeviceChoice>> listDevices() override;
    PrinterConfig::Fields connection(const DeviceChoice& chosen) const override;
    QString noticeFor(const QList<DeviceChoice>& devices) const override;

private:
    Loader m_loader;
};

} // namespace tepali
