/*
 * Lets the user pick a printer from a list of devices, name it and set its options, and turns that
 * into a PrinterConfig. The base dialog owns the flow: start launches _search, which awaits the
 * subclass's listDevices and hands the answer to showList; a click on a row goes through choose,
 * and _save joins the connection, the name and the options into the outcome. The Bluetooth and
 * Windows dialogs supply the texts, the loader and the connection fields. The chosen device is
 * kept apart from the rows, so it outlives a new search and a list that lacks it.
 */
#include "apps/tepali_pos/settings/printers/device_printer_dialogs.h"

#include <utility>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/settings/printers/printer_options.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

// The role's own colour stays unless one is given.
TextStyle coloured(TextRole role, std::optional<QRgb> color = std::nullopt) {
    TextStyle style = TepaliTheme::light().text(role);
    if (color) {
        style.color = QColor::fromRgba(*color);
    }
    return style;
}

// Both the address and the device name must be stored, as a DeviceChoice needs the two; a new
// printer, or one with either missing, opens with nothing chosen.
std::optional<DeviceChoice> chosenBluetooth(const std::optional<PrinterConfig>& current) {
    if (!current || !current->mac() || !current->deviceName()) {
        return std::nullopt;
    }
    return DeviceChoice{*current->mac(), *current->deviceName()};
}

// The stored Windows name serves as both value and name, which makes showList draw such a device
// on one line.
std::optional<DeviceChoice> chosenWindows(const std::optional<PrinterConfig>& current) {
    if (!current || !current->windowsPrinter()) {
        return std::nullopt;
    }
    return DeviceChoice{*current->windowsPrinter(), *current->windowsPrinter()};
}

// The current printer's settings win over width, cut and forReceipts, which are just the starting
// values of a new one. A new printer is the default when it is the first, and starts with cp850
// and no cash drawer. cutFollowsPaper is on for a new printer alone, so changing the paper of an
// existing one does not override its stored cutter setting.
PrinterOptions* options(const std::optional<PrinterConfig>& current, bool isFirst, PaperWidth width, bool cut,
                        bool forReceipts, QString cutLine) {
    return new PrinterOptions({
        .width = current ? current->width() : width,
        .codePage = current ? current->codePage() : PrinterCodePage::cp850,
        .cut = current ? current->cut() : cut,
        .isDefault = current ? current->isDefault() : isFirst,
        .forReceipts = current ? current->forReceipts() : forReceipts,
        .cashDrawer = current && current->cashDrawer(),
        .cutLine = std::move(cutLine),
        .isFirst = isFirst,
        .cutFollowsPaper = !current,
    });
}

} // namespace

// The initialisers depend on the order the members are declared in: m_notice reads its key from
// m_texts, as the parameter has been moved from, and m_listColumn is built on m_list. The choice
// passed in is not drawn here; the label gets its text when start runs the first showList.
DevicePrinterDialog::DevicePrinterDialog(QWidget* context, DeviceDialogTexts texts, QString id,
                                         std::optional<PrinterConfig> current,
                                         std::optional<DeviceChoice> chosen, PrinterOptions* options)
    : FormDialog(context, {.maxWidth = kWidth, .closesOnBarrier = true}, QStringLiteral("error-impresora"))
    , m_texts(std::move(texts))
    , m_id(std::move(id))
    , m_current(std::move(current))
    , m_chosen(std::move(chosen))
    , m_list(new QWidget)
    , m_listColumn(new QVBoxLayout(m_list))
    , m_notice(label(QString(), coloured(TextRole::bodySemi, TepaliColors::kMuted), m_texts.noticeKey))
    , m_searching(new QProgressBar)
    , m_chosenLabel(label(QString(), coloured(TextRole::bodyStrong, TepaliColors::kSuccessInk),
                          QStringLiteral("impresora-elegida")))
    , m_name(new QLineEdit)
    , m_options(options) {
    column()->addWidget(label(m_texts.title, TepaliTheme::light().text(TextRole::headlineSmall),
                              QStringLiteral("titulo-dialogo")));
    column()->addSpacing(Space::s);
    column()->addWidget(label(m_texts.instruction, mutedText(TextRole::bodyMedium)));
    column()->addSpacing(Space::m);
    column()->addWidget(label(m_texts.listHeading, coloured(TextRole::bodyStrong)));
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_notice->hide();
    m_listColumn->addWidget(m_notice);
    m_searching->setObjectName(QStringLiteral("buscando-impresoras"));
    // A range from 0 to 0 makes QProgressBar show a busy indicator, since the length of a search
    // is not known.
    m_searching->setRange(0, 0);
    m_searching->hide();
    m_listColumn->addWidget(m_searching);
    column()->addWidget(m_list);
    QPushButton* again =
        button(QStringLiteral("Buscar de nuevo"), QStringLiteral("buscar-de-nuevo"), ButtonVariant::text);
    column()->addWidget(again, 0, Qt::AlignLeft);
    // The button stays enabled during a search, so searches can overlap; _search decides which
    // answer counts.
    connect(again, &QPushButton::clicked, this, [this] { _search(); });
    column()->addWidget(m_chosenLabel);
    column()->addSpacing(Space::m);

    QLabel* nameLabel = label(QStringLiteral("Nombre"), coloured(TextRole::bodyStrong));
    nameLabel->setBuddy(m_name);
    column()->addWidget(nameLabel);
    m_name->setObjectName(QStringLiteral("nombre-impresora"));
    // A new printer starts with the example name filled in, so it can be saved without typing one.
    m_name->setText(m_current ? m_current->name() : m_texts.exampleName);
    column()->addWidget(m_name);
    column()->addWidget(
        label(QStringLiteral("Cómo la verás en Tepali, por ejemplo «%1»").arg(m_texts.exampleName),
              mutedText(TextRole::bodySmall)));
    column()->addSpacing(Space::m);
    column()->addWidget(m_options);
    addActions(QStringLiteral("guardar-impresora"), [this] { _save(); },
               {m_texts.nameMessage, m_texts.deviceMessage});
    // The printer is chosen in the list by a tap: nothing to type first, so Enter saves at once.
    focusOnOpen(this);
}

// An empty text hides the notice in showNotice, so a filled list shows without one unless a
// subclass overrides this.
QString DevicePrinterDialog::noticeFor(const QList<DeviceChoice>&) const {
    return QString();
}

// Call it from the subclass's constructor body, not from the base's: _search runs at once up to
// its first wait and calls listDevices, which is pure virtual here and uses the subclass's
// m_loader.
void DevicePrinterDialog::start() {
    _search();
}

QCoro::Task<> DevicePrinterDialog::_search() {
    // Each search takes a number, and its answer counts only while that number is the newest. If
    // search 1 is still waiting when the button starts search 2, m_search is 2, so answer 1 finds
    // 1 != 2 and is dropped whichever comes first.
    const int search = ++m_search;
    QPointer<DevicePrinterDialog> alive(this);
    // showList hides the progress bar, so it has to run before the bar is shown. It also removes
    // the old rows, while m_chosen stays and is still named under the list.
    showList({}, QString(), false);
    m_searching->show();
    QList<DeviceChoice> devices;
    QString notice;
    try {
        auto listing = listDevices();
        devices = co_await std::move(listing);
    } catch (...) {
        // The failure is kept as text, and a text present at this stage is what marks the search
        // as failed below.
        notice = describePosError(std::current_exception());
    }
    // A closed dialog drops the answer, and so does one that asked again meanwhile.
    if (!alive || search != m_search) {
        co_return;
    }
    const bool failed = !notice.isEmpty();
    // A failure's text stands. Otherwise an empty answer gets the subclass's emptyList, and
    // noticeFor is asked only when there are devices.
    if (!failed) {
        notice = devices.isEmpty() ? m_texts.emptyList : noticeFor(devices);
    }
    showList(devices, notice, failed);
}

void DevicePrinterDialog::showList(const QList<DeviceChoice>& devices, const QString& notice, bool failed) {
    m_searching->hide();
    showNotice(notice, failed);
    // Rows go only when a new answer comes, never inside a row's own click.
    for (const auto& [device, row] : std::as_const(m_rows)) {
        // Deleting a row also takes it out of m_listColumn, so only m_rows is left to clear.
        delete row;
    }
    m_rows.clear();
    for (const DeviceChoice& device : devices) {
        // A device whose name differs from its value shows both, on two lines, so two printers of
        // the same name can be told apart.
        const QString text = device.name == device.value ? device.name : device.name + u'\n' + device.value;
        QPushButton* row = button(text, m_texts.rowKeyPrefix + device.value, ButtonVariant::text);
        row->setCheckable(true);
        // The device is captured by copy, because the list it is read from ends with the search.
        connect(row, &QPushButton::clicked, this, [this, device] { choose(device); });
        m_listColumn->addWidget(row);
        m_rows.append({device, row});
    }
    showChosen();
}

void DevicePrinterDialog::showNotice(const QString& notice, bool failed) {
    m_notice->setText(notice);
    TepaliTheme::setTextStyle(
        m_notice, coloured(TextRole::bodySemi, failed ? TepaliColors::kDanger : TepaliColors::kMuted));
    m_notice->setVisible(!notice.isEmpty());
}

// Clears an earlier error and works the notice out again from the rows on show: the Windows
// warning about a missing printer goes once a listed one is chosen.
void DevicePrinterDialog::choose(const DeviceChoice& device) {
    m_chosen = device;
    showError(QString());
    QList<DeviceChoice> devices;
    for (const auto& [shown, row] : std::as_const(m_rows)) {
        devices.append(shown);
    }
    showNotice(noticeFor(devices), false);
    showChosen();
    // A choice leaves the list: Enter then saves the printer chosen, rather than staying with its row.
    if (QWidget* focused = focusWidget(); focused && m_list->isAncestorOf(focused)) {
        focused->clearFocus();
    }
}

// Sets each row from m_chosen rather than leaving it to the click: the rows are checkable, so a
// second click on the chosen one unchecks it and this checks it again. A choice absent from the
// list checks no row but is still named in the label.
void DevicePrinterDialog::showChosen() {
    for (const auto& [device, row] : std::as_const(m_rows)) {
        row->setChecked(m_chosen && m_chosen->value == device.value);
    }
    m_chosenLabel->setVisible(m_chosen.has_value());
    m_chosenLabel->setText(m_chosen ? QStringLiteral("Elegida: ") + m_chosen->name : QString());
    relayout();
}

// Checks the name before the device and shows one error at a time. The outcome is set before
// accept, so it is there for whoever reads it when the dialog closes.
void DevicePrinterDialog::_save() {
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        showError(m_texts.nameMessage, m_name);
        return;
    }
    if (!m_chosen || m_chosen->value.trimmed().isEmpty()) {
        showError(m_texts.deviceMessage, m_list);
        return;
    }
    PrinterConfig::Fields fields = connection(*m_chosen);
    fields.id = m_id;
    fields.name = name;
    // This dialog has no control for the categories, so they are carried over from the current
    // printer; without this an edit would lose its order routing.
    fields.categories = m_current ? m_current->categories() : std::nullopt;
    m_outcome = PrinterConfig(m_options->apply(fields));
    accept();
}

// A new printer starts at 58 mm without cutting, and prints receipts only when it is the first.
// The current printer is handed on by copy, because the title, chosenBluetooth and options read it
// as well.
BluetoothPrinterDialog::BluetoothPrinterDialog(QWidget* context, QString id,
                                               std::optional<PrinterConfig> current, bool isFirst,
                                               Loader loader)
    : DevicePrinterDialog(
          context,
          {
              .title = current ? QStringLiteral("Cambiar impresora Bluetooth")
                               : QStringLiteral("Agregar impresora Bluetooth"),
              .instruction =
                  QStringLiteral("Antes: enciende la impresora y emparéjala en los ajustes de Android → "
                                 "Bluetooth (si pide un código, suele ser ") +
                  QStringLiteral("0000") + QStringLiteral(" o ") + QStringLiteral("1234") +
                  QStringLiteral("). Después elígela aquí."),
              .listHeading = QStringLiteral("Impresoras emparejadas"),
              .emptyList =
                  QStringLiteral("No hay impresoras emparejadas con este equipo. Emparéjala en los ajustes "
                                 "de Android y toca «Buscar de nuevo»."),
              .rowKeyPrefix = QStringLiteral("bluetooth-"),
              .noticeKey = QStringLiteral("aviso-impresoras-bluetooth"),
              .exampleName = QStringLiteral("Cocina"),
              .nameMessage = QStringLiteral("Ponle un nombre, por ejemplo «Cocina»"),
              .deviceMessage = QStringLiteral("Elige la impresora en la lista de emparejadas"),
          },
          id, current, chosenBluetooth(current),
          options(current, isFirst, PaperWidth::mm58, false, isFirst,
                  QStringLiteral("Las de 57/58 mm casi nunca tienen cortador: el papel se corta a mano")))
    , m_loader(std::move(loader)) {
    start();
}

QCoro::Task<QList<DeviceChoice>> BluetoothPrinterDialog::listDevices() {
    auto listing = m_loader();
    const QList<BluetoothPrinterChoice> paired = co_await std::move(listing);
    QList<DeviceChoice> devices;
    // The address becomes the value, which is stored and compared, and the name is what the user
    // reads. No member is used after the wait, as the dialog may be gone by the time the loader
    // answers.
    for (const BluetoothPrinterChoice& choice : paired) {
        devices.append({choice.address, choice.name});
    }
    co_return devices;
}

PrinterConfig::Fields BluetoothPrinterDialog::connection(const DeviceChoice& chosen) const {
    return {.connection = PrinterConnection::bluetooth, .mac = chosen.value, .deviceName = chosen.name};
}

// A new printer starts at 80 mm with the cutter and receipts on, whether or not it is the first;
// an existing one keeps its own settings.
WindowsPrinterDialog::WindowsPrinterDialog(QWidget* context, QString id, std::optional<PrinterConfig> current,
                                           bool isFirst, Loader loader)
    : DevicePrinterDialog(
          context,
          {
              .title = current ? QStringLiteral("Cambiar impresora de Windows")
                               : QStringLiteral("Agregar impresora de Windows"),
              .instruction =
                  QStringLiteral("Antes: conecta la ticketera por USB e instálala en Windows con el "
                                 "driver del fabricante (o «Generic / Text Only»). Después elígela aquí."),
              .listHeading = QStringLiteral("Impresoras instaladas en Windows"),
              .emptyList = QStringLiteral(
                  "No hay impresoras instaladas en Windows: instala el driver de tu ticketera y vuelve."),
              .rowKeyPrefix = QStringLiteral("windows-"),
              .noticeKey = QStringLiteral("aviso-impresoras-windows"),
              .exampleName = QStringLiteral("Caja"),
              .nameMessage = QStringLiteral("Ponle un nombre, por ejemplo «Caja»"),
              .deviceMessage = QStringLiteral("Elige la impresora en la lista de Windows"),
          },
          id, current, chosenWindows(current),
          options(current, isFirst, PaperWidth::mm80, true, true,
                  QStringLiteral("Apágalo si la impresora no tiene cortador")))
    , m_loader(std::move(loader)) {
    // The loader is in place by now, which start needs, as the search calls it at once.
    start();
}

QCoro::Task<QList<DeviceChoice>> WindowsPrinterDialog::listDevices() {
    auto listing = m_loader();
    const QStringList installed = co_await std::move(listing);
    QList<DeviceChoice> devices;
    for (const QString& name : installed) {
        devices.append({name, name});
    }
    co_return devices;
}

PrinterConfig::Fields WindowsPrinterDialog::connection(const DeviceChoice& chosen) const {
    return {.connection = PrinterConnection::windows, .windowsPrinter = chosen.value};
}

// Warns when the chosen printer is missing from the answer, comparing names exactly. With a stored
// «Caja 1» and an answer of only POS-80, no name matches and the notice names «Caja 1»; the choice
// itself is left as it is and can still be saved.
QString WindowsPrinterDialog::noticeFor(const QList<DeviceChoice>& devices) const {
    if (!chosen()) {
        return QString();
    }
    for (const DeviceChoice& device : devices) {
        if (device.value == chosen()->value) {
            return QString();
        }
    }
    return QStringLiteral("«%1» ya no aparece en Windows: elige otra o revisa que siga instalada.")
        .arg(chosen()->name);
}

} // namespace tepali
