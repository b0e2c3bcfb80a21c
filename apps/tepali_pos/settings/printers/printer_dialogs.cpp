/*
 * Builds the form for a network printer and turns its text into a `PrinterConfig`. The constructor
 * fills the fields and options from the edited printer, or from defaults when there is none.
 * `_save` checks name, address and port in that order and shows the message of the first that
 * fails at its field. When all pass, it hands the fields to the options' `apply`, stores the
 * outcome and accepts. The constructor and `_save` share the three message constants.
 */
#include "apps/tepali_pos/settings/printers/printer_dialogs.h"

#include <utility>

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "apps/tepali_pos/settings/printers/printer_options.h"
#include "tepali_core/base/ipv4_text.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

/// Four groups of one to three ASCII digits; the groups' range is checked apart.
const QRegularExpression& ipv4Pattern() {
    static const QRegularExpression pattern(QStringLiteral(R"(^[0-9]{1,3}(\.[0-9]{1,3}){3}$)"));
    return pattern;
}

bool isIPv4(const QString& text) {
    if (!ipv4Pattern().match(text).hasMatch()) {
        return false;
    }
    for (const QString& group : text.split(u'.')) {
        if (group.toInt() > 255) {
            return false;
        }
    }
    return true;
}

const QString kNetworkNameMessage = QStringLiteral("Ponle un nombre, por ejemplo «Cocina»");
const QString kNetworkAddressMessage = QStringLiteral(
    "Escribe la dirección IP de la impresora, por ejemplo 192.168.1.100 (sale en su hoja de configuración)");
const QString kNetworkPortMessage = QStringLiteral("El puerto casi siempre es 9100");

TextStyle captionStyle() {
    return TepaliTheme::light().text(TextRole::bodyStrong);
}

QLineEdit* textField(const QString& key, const QString& text, Qt::InputMethodHints hints) {
    auto* field = new QLineEdit(text);
    field->setObjectName(key);
    field->setInputMethodHints(hints);
    return field;
}

} // namespace

PrinterDialog::PrinterDialog(QWidget* context, QString id, std::optional<PrinterConfig> current, bool isFirst)
    : FormDialog(context, {.maxWidth = kWidth, .closesOnBarrier = true}, QStringLiteral("error-impresora"))
    , m_id(std::move(id))
    , m_current(std::move(current))
    , m_isFirst(isFirst) {
    const TepaliTheme theme = TepaliTheme::light();
    column()->addWidget(
        label(m_current ? QStringLiteral("Cambiar impresora") : QStringLiteral("Agregar impresora de red"),
              theme.text(TextRole::headlineSmall), QStringLiteral("titulo-dialogo")));
    column()->addSpacing(Space::l);

    // The buddy ties the caption to its field, for shortcuts and assistive tools. An empty `help`
    // adds no line.
    const auto addField = [this](const QString& caption, QLineEdit* field, const QString& help) {
        QLabel* title = label(caption, captionStyle());
        title->setBuddy(field);
        column()->addWidget(title);
        column()->addWidget(field);
        if (!help.isEmpty()) {
            column()->addWidget(label(help, mutedText(TextRole::bodySmall)));
        }
        column()->addSpacing(Space::m);
    };
    m_name = textField(QStringLiteral("nombre-impresora"),
                       m_current ? m_current->name() : QStringLiteral("Cocina"), Qt::ImhNone);
    addField(QStringLiteral("Nombre"), m_name, QString());
    m_host = textField(QStringLiteral("ip-impresora"), m_current ? m_current->host() : QString(),
                       Qt::ImhFormattedNumbersOnly);
    m_host->setPlaceholderText(QStringLiteral("192.168.1.100"));
    addField(QStringLiteral("Dirección IP"), m_host,
             QStringLiteral("Mantén presionado el botón de papel al encenderla para ver su IP"));
    m_port = textField(QStringLiteral("puerto-impresora"),
                       QString::number(m_current ? m_current->port() : PrinterConfig::defaultPort),
                       Qt::ImhDigitsOnly);
    addField(QStringLiteral("Puerto"), m_port, QString());

    // The kitchen categories are not among these options; `_save` carries them over from
    // `m_current`. With `cutFollowsPaper` off, choosing another paper leaves the cutter switch
    // alone.
    m_options = new PrinterOptions({
        .width = m_current ? m_current->width() : PaperWidth::mm80,
        .codePage = m_current ? m_current->codePage() : PrinterCodePage::cp850,
        .cut = m_current ? m_current->cut() : true,
        .isDefault = m_current ? m_current->isDefault() : false,
        .forReceipts = m_current ? m_current->forReceipts() : false,
        .cashDrawer = m_current ? m_current->cashDrawer() : false,
        .cutLine = QStringLiteral("Apágalo si la impresora no tiene cortador"),
        .isFirst = m_isFirst,
        .cutFollowsPaper = false,
    });
    column()->addWidget(m_options);
    // These are the messages `_save` can show. A new check there needs its message in this list as
    // well, since the form keeps room for the longest one.
    addActions(QStringLiteral("guardar-impresora"), [this] { _save(); },
               {kNetworkNameMessage, kNetworkAddressMessage, kNetworkPortMessage});
    focusOnOpen(m_name);
}

void PrinterDialog::_save() {
    const QString name = m_name->text().trimmed();
    const QString host = m_host->text().trimmed();
    bool portOk = false;
    // Text that is no number, such as "91OO" or nothing, clears `portOk`.
    const int port = m_port->text().trimmed().toInt(&portOk);
    if (name.isEmpty()) {
        showError(kNetworkNameMessage, m_name);
        return;
    }
    if (!isIPv4(host)) {
        showError(kNetworkAddressMessage, m_host);
        return;
    }
    if (!portOk || port < 1 || port > 65535) {
        showError(kNetworkPortMessage, m_port);
        return;
    }
    // Reached only once the address has passed `isIPv4`, so `plainDecimalIPv4` gets four groups in
    // range. A new printer has no categories, which stands for everything the other printers
    // leave.
    m_outcome = PrinterConfig(m_options->apply({
        .id = m_id,
        .name = name,
        .connection = PrinterConnection::network,
        .host = plainDecimalIPv4(host),
        .port = port,
        .categories = m_current ? m_current->categories() : std::nullopt,
    }));
    // The outcome is stored before this, because closing the dialog lets the waiting caller read
    // it.
    accept();
}

} // namespace tepali
