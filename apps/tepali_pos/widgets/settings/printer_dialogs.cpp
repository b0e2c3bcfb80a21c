/*
 * Builds the form that adds or changes a network printer, checks what was typed and leaves the
 * result as a PrinterConfig in m_outcome. The constructor seeds each control from the current
 * printer, or from defaults when there is none. The paper and character set pickers write each
 * choice into members at once, while the text fields and switches are read only on saving. Saving
 * stops at the first wrong field with a message inside the dialog, and accepts only once the
 * outcome is set.
 */
#include "apps/tepali_pos/widgets/settings/printer_dialogs.h"

#include <utility>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "apps/tepali_pos/widgets/dialogs/button_row.h"
#include "apps/tepali_pos/widgets/settings/dialog_error.h"
#include "apps/tepali_pos/widgets/settings/paper_width_picker.h"
#include "apps/tepali_pos/widgets/settings/switch_row.h"
#include "tepali_core/base/ipv4_text.h"
#include "tepali_ui/parts/pos_segmented.h"

namespace tepali {

namespace {

/// Four groups of one to three ASCII digits; the groups' range is checked apart.
const QRegularExpression& ipv4Pattern() {
    // Compiled on the first call and shared by later ones. `$` also matches before a final
    // newline, so callers pass trimmed text.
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

// The bold weight is set on a copy, so the theme's own style stays as it is.
TextStyle captionStyle() {
    TextStyle style = TepaliTheme::light().text(TextRole::labelLarge);
    style.font.setWeight(QFont::Bold);
    return style;
}

TextStyle headingStyle() {
    TextStyle style = TepaliTheme::light().text(TextRole::titleSmall);
    style.font.setWeight(QFont::Bold);
    return style;
}

// The field starts without a parent; adding it to the dialog's column gives it one. The hints
// steer an on-screen keyboard but do not limit what a physical one types, so _save still has to
// check the text.
QLineEdit* textField(const QString& key, const QString& text, Qt::InputMethodHints hints) {
    auto* field = new QLineEdit(text);
    field->setObjectName(key);
    field->setInputMethodHints(hints);
    return field;
}

/// The character set as a segmented control: code page 850 first, then plain ASCII.
PosSegmented* codePageChoice(PrinterCodePage selected) {
    QList<PosSegment> segments;
    for (PrinterCodePage page : {PrinterCodePage::cp850, PrinterCodePage::ascii}) {
        // The value travels as an int in a QVariant, and the selected page below is wrapped the
        // same way so that the two can be compared. The constructor's changed handler turns it
        // back into a PrinterCodePage.
        segments.append(
            {QVariant::fromValue(int(page)), label(page), QStringLiteral("tildes-") + code(page)});
    }
    return new PosSegmented(segments, QVariant::fromValue(int(selected)));
}

} // namespace

// The initialisers after m_current read the member, not the parameter, which has been moved from
// by then. Members initialise in the order the class declares them, so m_current must be declared
// before m_width and m_codePage.
PrinterDialog::PrinterDialog(QWidget* context, QString id, std::optional<PrinterConfig> current, bool isFirst)
    : PosDialog(context, {.maxWidth = kWidth, .closesOnBarrier = true})
    , m_id(std::move(id))
    , m_current(std::move(current))
    , m_isFirst(isFirst)
    , m_width(m_current ? m_current->width() : PaperWidth::mm80)
    , m_codePage(m_current ? m_current->codePage() : PrinterCodePage::cp850)
    , m_error(dialogErrorLabel(QStringLiteral("error-impresora"))) {
    const TepaliTheme theme = TepaliTheme::light();
    column()->addWidget(
        label(m_current ? QStringLiteral("Cambiar impresora") : QStringLiteral("Agregar impresora de red"),
              theme.text(TextRole::headlineSmall), QStringLiteral("titulo-dialogo")));
    column()->addSpacing(16);

    // Appends caption, field, optional help and a gap, so the order of the calls is the order on
    // screen. The buddy ties the caption to its field for keyboard shortcuts and accessibility.
    const auto addField = [this](const QString& caption, QLineEdit* field, const QString& help) {
        QLabel* title = label(caption, captionStyle());
        title->setBuddy(field);
        column()->addWidget(title);
        column()->addWidget(field);
        if (!help.isEmpty()) {
            column()->addWidget(label(help, mutedText(TextRole::bodySmall)));
        }
        column()->addSpacing(12);
    };
    m_name = textField(QStringLiteral("nombre-impresora"),
                       m_current ? m_current->name() : QStringLiteral("Cocina"), Qt::ImhNone);
    addField(QStringLiteral("Nombre"), m_name, QString());
    m_host = textField(QStringLiteral("ip-impresora"), m_current ? m_current->host() : QString(),
                       Qt::ImhFormattedNumbersOnly);
    // A placeholder is not text: if nothing is typed the host stays empty and isIPv4 refuses it.
    m_host->setPlaceholderText(QStringLiteral("192.168.1.100"));
    addField(QStringLiteral("Dirección IP"), m_host,
             QStringLiteral("Mantén presionado el botón de papel al encenderla para ver su IP"));
    m_port = textField(QStringLiteral("puerto-impresora"),
                       QString::number(m_current ? m_current->port() : PrinterConfig::defaultPort),
                       Qt::ImhDigitsOnly);
    addField(QStringLiteral("Puerto"), m_port, QString());

    column()->addWidget(label(QStringLiteral("Papel"), headingStyle()));
    // Captures `this` rather than the picker, whose pointer is not assigned until the constructor
    // returns. The choice is stored for _save and then passed back to the picker.
    m_widthPicker = new PaperWidthPicker(m_width, [this](PaperWidth width) {
        m_width = width;
        m_widthPicker->setValue(width);
    });
    column()->addWidget(m_widthPicker);
    column()->addSpacing(12);
    column()->addWidget(label(QStringLiteral("Tildes y ñ"), headingStyle()));
    m_codePagePicker = codePageChoice(m_codePage);
    connect(m_codePagePicker, &PosSegmented::changed, this, [this](const QVariant& chosen) {
        m_codePage = PrinterCodePage(chosen.toInt());
        m_codePagePicker->setSelected(chosen);
    });
    column()->addWidget(m_codePagePicker, 0, Qt::AlignLeft);
    column()->addSpacing(12);

    m_cutPaper = new SwitchRow(QStringLiteral("Corta el papel sola"),
                               QStringLiteral("Apágalo si la impresora no tiene cortador"),
                               m_current ? m_current->cut() : true, QStringLiteral("corta-papel"));
    column()->addWidget(m_cutPaper);
    // The first printer gets no switches for these two roles: _save uses m_isFirst where a switch
    // is absent, so that printer takes both.
    if (!m_isFirst) {
        m_isDefault =
            new SwitchRow(QStringLiteral("Imprime las comandas de cocina"), QString(),
                          m_current ? m_current->isDefault() : false, QStringLiteral("imprime-comandas"));
        m_forReceipts =
            new SwitchRow(QStringLiteral("Imprime precuentas y recibos"), QString(),
                          m_current ? m_current->forReceipts() : false, QStringLiteral("imprime-recibos"));
        column()->addWidget(m_isDefault);
        column()->addWidget(m_forReceipts);
    }
    m_cashDrawer = new SwitchRow(
        QStringLiteral("Gaveta de dinero conectada"),
        QStringLiteral(
            "El cajón del dinero va conectado con cable a esta impresora (normalmente la de recibos)"),
        m_current ? m_current->cashDrawer() : false, QStringLiteral("gaveta-dinero"));
    column()->addWidget(m_cashDrawer);

    column()->addWidget(m_error);
    column()->addSpacing(16);

    QPushButton* save =
        button(QStringLiteral("Guardar"), QStringLiteral("guardar-impresora"), ButtonVariant::filled);
    column()->addWidget(new ButtonRow({cancelButton(), save}));
    // Goes to _save rather than straight to accept(), so a failed check leaves the dialog open
    // with the typed text intact.
    connect(save, &QPushButton::clicked, this, &PrinterDialog::_save);
    focusOnOpen(m_name);
}

void PrinterDialog::_save() {
    const QString name = m_name->text().trimmed();
    const QString host = m_host->text().trimmed();
    bool portOk = false;
    // Empty, non-numeric or overflowing text leaves portOk false.
    const int port = m_port->text().trimmed().toInt(&portOk);
    if (name.isEmpty()) {
        showError(QStringLiteral("Ponle un nombre, por ejemplo «Cocina»"));
        return;
    }
    if (!isIPv4(host)) {
        showError(QStringLiteral("Escribe la dirección IP de la impresora, por ejemplo 192.168.1.100 (sale "
                                 "en su hoja de configuración)"));
        return;
    }
    // Parsing alone is not enough: "0" and "70000" are valid ints but not usable TCP ports.
    if (!portOk || port < 1 || port > 65535) {
        showError(QStringLiteral("El puerto casi siempre es 9100"));
        return;
    }
    // The dialog has no control for the categories, so those of an existing printer are carried
    // over; building the config without them would drop them on each edit. A new printer has none
    // set.
    m_outcome = PrinterConfig({
        .id = m_id,
        .name = name,
        .connection = PrinterConnection::network,
        .host = plainDecimalIPv4(host),
        .port = port,
        .width = m_width,
        .codePage = m_codePage,
        .cut = m_cutPaper->isOn(),
        .isDefault = m_isDefault ? m_isDefault->isOn() : m_isFirst,
        .categories = m_current ? m_current->categories() : std::nullopt,
        .forReceipts = m_forReceipts ? m_forReceipts->isOn() : m_isFirst,
        .cashDrawer = m_cashDrawer->isOn(),
    });
    // Comes last, so whoever reacts to the acceptance finds m_outcome already filled.
    accept();
}

void PrinterDialog::showError(const QString& text) {
    showDialogError(m_error, text);
    // The message can change the height the content needs, so the layout is redone after the text
    // is set.
    relayout();
}

} // namespace tepali
