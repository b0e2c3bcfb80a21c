/*
 * Asks for the customer of a boleta or factura and hands back a checked snapshot. Taps, typing and
 * lookup answers change the state held in members (document type, searching flag, messages)
 * through _changeState, after which _rebuild draws the labels, chips and buttons from that state.
 * The line edits hold the typed text themselves, and _search may fill them from the lookup before
 * the user confirms. _confirm checks the fields in order and writes m_chosen only once they pass,
 * just before the dialog is accepted.
 */
#include "apps/tepali_pos/checkout/customer_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/wrap_row.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "apps/tepali_pos/common/button_row.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/input/enter_key.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/progress_ring.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/kept_room.h"

namespace tepali {

namespace {

/// Trimmed, with every run of white space inside made one space.
QString tidy(const QString& text) {
    // Text made of white space alone comes out empty, which is how _confirm tells a missing name
    // or address: "  Ana   Pérez " gives "Ana Pérez", and "   " gives "".
    return text.simplified();
}

QLineEdit* field(const QString& key) {
    auto* edit = new QLineEdit;
    edit->setObjectName(key);
    edit->setMinimumHeight(48);
    edit->setFont(textFont(TextRole::lineSemi));
    return edit;
}

QLabel* fieldLabel(const QString& text, QLineEdit* buddy) {
    // The namespace is spelled out because the local variable hides the function of the same name.
    QLabel* label = tepali::label(text, TextRole::noteSemi, Tone::muted);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Members are initialised in the order the class declares them: m_dialog comes before m_type,
// which reads it through _factura(), and the edits come before the labels that take them as
// buddies. A factura starts as RUC whatever type the current customer has, so a number of another
// type is judged as a RUC on confirming.
CustomerDialogState::CustomerDialogState(CustomerDialog dialog, QWidget* context)
    : PosDialog(context, {.maxWidth = 480, .closesOnBarrier = true})
    , m_dialog(std::move(dialog))
    , m_type(_factura() ? CustomerDocType::ruc
                        : (m_dialog.current ? m_dialog.current->docType() : CustomerDocType::dni))
    , m_number(field(QStringLiteral("cliente-documento")))
    , m_name(field(QStringLiteral("cliente-nombre")))
    , m_address(field(QStringLiteral("cliente-direccion")))
    , m_email(field(QStringLiteral("cliente-correo")))
    , m_numberLabel(fieldLabel(QString(), m_number))
    , m_nameLabel(fieldLabel(QString(), m_name))
    , m_searchButton(new QPushButton(QStringLiteral("Buscar")))
    , m_searchIcon(new IconView(TepaliIcon::searchLight, 18, QColor::fromRgba(TepaliColors::kBrandPurple)))
    , m_searchRing(new ProgressRing(18))
    , m_infoLabel(tepali::label(QString(), TextRole::noteMedium, Tone::muted))
    , m_warningLabel(tepali::label(QString(), TextRole::noteStrong, Tone::warning))
    , m_errorLabel(tepali::label(QString(), TextRole::bodyStrong, Tone::danger)) {
    setObjectName(QStringLiteral("dialogo-cliente"));
    setWindowTitle(_factura() ? QStringLiteral("Cliente de la factura")
                              : QStringLiteral("Cliente de la boleta"));
    // An absent address or e-mail is shown as an empty edit, and _confirm turns an empty edit back
    // into an absent value, so confirming without changes keeps it absent.
    if (m_dialog.current) {
        m_number->setText(m_dialog.current->docNumber());
        m_name->setText(m_dialog.current->name());
        m_address->setText(m_dialog.current->address().value_or(QString()));
        m_email->setText(m_dialog.current->email().value_or(QString()));
    }
    QVBoxLayout* layout = column();
    layout->setSpacing(Space::s);
    layout->addWidget(tepali::label(windowTitle(), TextRole::figureMedium));
    QLabel* intro = tepali::label(
        _factura() ? QStringLiteral("La factura lleva el RUC, la razón social y la dirección del cliente.")
                   : QStringLiteral("Escribe el DNI o el RUC y toca Buscar."),
        TextRole::labelLarge, Tone::muted);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    // A factura has a single type, so it gets no chips and m_typeChips stays empty.
    if (_types().size() > 1) {
        auto* chips = new WrapRow;
        for (const CustomerDocType type : _types()) {
            auto* chip = new QPushButton(labelOf(type));
            chip->setObjectName(QStringLiteral("cliente-tipo-") + codeOf(type));
            chip->setAutoDefault(false);
            chip->setCheckable(true);
            setButtonVariant(chip, ButtonVariant::chip);
            // A click toggles a checkable chip by itself. _rebuild then sets the chips from
            // m_type, so tapping the chosen chip again leaves it checked.
            connect(chip, &QPushButton::clicked, this, [this, type] { _chooseType(type); });
            chips->add(chip);
            m_typeChips.append(chip);
        }
        layout->addWidget(chips);
    }
    layout->addWidget(m_numberLabel);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(m_number, 1);
    numberRow->addWidget(m_searchButton);
    layout->addLayout(numberRow);
    m_warningLabel->setWordWrap(true);
    m_infoLabel->setWordWrap(true);
    // The lookup's answer comes into two lines kept for it from the start (its outcome wraps on a
    // phone, or takes one line with the warning under it), so that no field below moves.
    auto* answer = new QWidget;
    auto* answerLines = new QVBoxLayout(answer);
    answerLines->setContentsMargins(0, 0, 0, 0);
    answerLines->setSpacing(0);
    answerLines->addWidget(m_infoLabel);
    answerLines->addWidget(m_warningLabel);
    answerLines->addStretch(1);
    answer->setMinimumHeight(lineRoom(m_infoLabel) + lineRoom(m_warningLabel));
    layout->addWidget(answer);
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_name);
    // This label needs no member: its wording depends on the document kind, which is fixed while
    // the dialog lives. The number and name labels follow m_type and are reworded in _rebuild.
    layout->addWidget(fieldLabel(
        _factura() ? QStringLiteral("Dirección") : QStringLiteral("Dirección (opcional)"), m_address));
    layout->addWidget(m_address);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    layout->addWidget(fieldLabel(QStringLiteral("Correo (opcional)"), m_email));
    layout->addWidget(m_email);
    m_errorLabel->setObjectName(QStringLiteral("cliente-error"));
    m_errorLabel->setWordWrap(true);
    // The buttons under the error stay where the finger is when a refused number shows it.
    keepLineRoom(m_errorLabel);
    QPushButton* use =
        button(QStringLiteral("Usar este cliente"), QStringLiteral("cliente-usar"), ButtonVariant::filled);
    // However far the fields scroll on a phone (the type chips wrap into rows), the error and the
    // buttons stay in sight under them, inside the card.
    auto* footer = new QWidget;
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(0, Space::s, 0, 0);
    footerColumn->setSpacing(Space::s);
    footerColumn->addWidget(m_errorLabel);
    footerColumn->addWidget(new ButtonRow({cancelButton(), use}));
    setFooter(footer);
    setMainAction(use);
    // Enter in the number of a DNI or RUC looks it up.
    keepEnterIn(m_number);

    connect(use, &QPushButton::clicked, this, &CustomerDialogState::_confirm);
    connect(m_searchButton, &QPushButton::clicked, this, [this] { _search(); });
    // textEdited reports only the user's own edits, so the setText below does not call this
    // handler again. setText also moves the cursor to the end, hence the saved position: typing
    // "b" inside "A1" gives "Ab1", then "AB1" with the cursor still at 2.
    connect(m_number, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = m_number->cursorPosition();
            m_number->setText(upper);
            m_number->setCursorPosition(cursor);
        }
        _onNumberChanged(upper);
    });
    _buildSearchButton();
    focusOnOpen(m_number);
    // Comes after the chips, labels and search button are made: it gives the labels created empty
    // their first wording and hides the message lines.
    _rebuild();
}

void CustomerDialogState::_buildSearchButton() {
    m_searchButton->setObjectName(QStringLiteral("cliente-buscar"));
    m_searchButton->setAutoDefault(false);
    m_searchButton->setMinimumHeight(56);
    setButtonVariant(m_searchButton, ButtonVariant::chip);
    // The icon and the spinner take turns in one place left of the label, so that the label stays
    // where it is while a lookup waits.
    setLeadingMarkRoom(m_searchButton);
    m_searchRing->setObjectName(QStringLiteral("cliente-buscando"));
    auto* place = new QHBoxLayout(m_searchButton);
    place->setContentsMargins(Space::m + Space::xxs, 0, 0, 0);
    // Both marks ignore the mouse so that a tap on them reaches the button. The cast gives the
    // braced list one element type, which the loop needs.
    for (QWidget* mark : {m_searchIcon, static_cast<QWidget*>(m_searchRing)}) {
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        place->addWidget(mark, 0, Qt::AlignVCenter);
    }
    place->addStretch(1);
}

bool CustomerDialogState::_searches() const {
    return m_type == CustomerDocType::dni || m_type == CustomerDocType::ruc;
}

void CustomerDialogState::keyPressEvent(QKeyEvent* event) {
    if (!confirmsOnEnter(*event, this)) {
        PosDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    // Enter in the number of a DNI or RUC looks it up; anywhere else it confirms.
    if (m_number->hasFocus() && _searches()) {
        _search();
    } else if (QAbstractButton* use = mainActionOf(this)) {
        use->click();
    }
}

// _rebuild pairs this list with m_typeChips by position, so it must give the same types in the
// same order on each call.
QList<CustomerDocType> CustomerDialogState::_types() const {
    if (_factura()) {
        return {CustomerDocType::ruc};
    }
    return valuesOf<CustomerDocType>();
}

// Runs the change at once, before the redraw, so callers may capture their locals by reference.
void CustomerDialogState::_changeState(const std::function<void()>& change) {
    change();
    _rebuild();
}

// Derives what is shown from the members and leaves the text of the edits alone. State added to
// the dialog must be drawn here too, or it goes stale after a change.
void CustomerDialogState::_rebuild() {
    const QList<CustomerDocType> types = _types();
    for (qsizetype i = 0; i < m_typeChips.size(); ++i) {
        m_typeChips[i]->setChecked(types[i] == m_type);
    }
    const bool searches = _searches();
    m_numberLabel->setText(labelOf(m_type));
    m_number->setAccessibleName(labelOf(m_type));
    m_number->setInputMethodHints(searches ? Qt::ImhDigitsOnly : Qt::ImhPreferUppercase);
    m_nameLabel->setText(m_type == CustomerDocType::ruc ? QStringLiteral("Razón social")
                                                        : QStringLiteral("Nombre"));
    m_searchButton->setVisible(searches);
    // Disabling the button stops a second tap, but Enter in the number still reaches _search,
    // which therefore checks m_searching itself.
    m_searchButton->setEnabled(!m_searching);
    m_searchIcon->setVisible(!m_searching);
    m_searchRing->setVisible(m_searching);
    m_infoLabel->setText(m_info.value_or(QString()));
    m_infoLabel->setVisible(m_info.has_value());
    m_warningLabel->setText(m_warning.value_or(QString()));
    m_warningLabel->setVisible(m_warning.has_value());
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    // Last, because the lines above change texts and show or hide widgets.
    relayout();
}

// The typed fields stay as they are. The error is dropped because it may have been about the
// number under the previous type.
void CustomerDialogState::_chooseType(CustomerDocType type) {
    _changeState([&] {
        m_type = type;
        m_error.reset();
    });
}

void CustomerDialogState::_onNumberChanged(const QString& text) {
    const std::optional<CustomerDocType> guess = PeruDocuments::guessType(text);
    _changeState([&] {
        m_error.reset();
        // Only a choice between DNI and RUC follows the guess. Any other type was picked by hand
        // and stands, even if its number resembles one of those two, and a factura stays with RUC.
        if (!_factura() && guess && *guess != m_type &&
            (m_type == CustomerDocType::dni || m_type == CustomerDocType::ruc)) {
            m_type = *guess;
        }
    });
}

QCoro::Task<> CustomerDialogState::_search() {
    // Leaves before touching any state when a lookup is already waiting or when the dialog was
    // opened without a lookup function.
    if (m_searching || !m_dialog.lookupCustomer) {
        co_return;
    }
    const QString number = normalizeDocNumber(m_number->text());
    // A number that fails the check is refused here, without calling the lookup.
    if (const std::optional<QString> problem = problemWith(m_type, number)) {
        _changeState([&] { m_error = problem; });
        co_return;
    }
    // Set before the wait so that a second call returns at the top. The old answer is cleared with
    // it, so that it is not read as the answer for the new number.
    _changeState([this] {
        m_searching = true;
        m_error.reset();
        m_info.reset();
        m_warning.reset();
    });
    // The dialog can be deleted while the lookup waits, and then no member may be touched. The
    // pointer turns null in that case and is tested before isVisible(), which itself needs a
    // living dialog.
    QPointer<CustomerDialogState> self(this);
    auto lookingUp = m_dialog.lookupCustomer(m_type, number);
    const DocumentLookup lookup = co_await std::move(lookingUp);
    if (!self || !isVisible()) {
        co_return;
    }
    _changeState([&] {
        m_searching = false;
        if (lookup.found()) {
            // The reference points into lookup, a local that lives until the coroutine ends.
            const CustomerSnapshot& person = *lookup.person();
            m_name->setText(person.name());
            // The name found replaces the typed one, while a typed address is replaced only if the
            // answer carries one.
            if (person.address()) {
                m_address->setText(*person.address());
            }
            // A typed e-mail is kept; the one found only fills a blank field.
            if (person.email() && m_email->text().trimmed().isEmpty()) {
                m_email->setText(*person.email());
            }
            m_info = lookup.saved() ? QStringLiteral("Cliente ya registrado en el negocio")
                                    : QStringLiteral("Datos encontrados");
            m_warning = lookup.warning();
        } else {
            // The fields keep what was typed, so the customer can still be completed by hand.
            m_info = lookup.message().value_or(QStringLiteral("No se encontró: escribe los datos"));
        }
    });
}

void CustomerDialogState::_confirm() {
    const QString number = normalizeDocNumber(m_number->text());
    const QString name = tidy(m_name->text());
    const QString address = tidy(m_address->text());
    const QString email = m_email->text().trimmed();
    static const QRegularExpression emailShape(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    // Each later check runs only while there is no problem yet, so the first refusal wins: with a
    // bad number and an empty name, only the number is reported.
    std::optional<QString> problem = problemWith(m_type, number);
    // The field the refusal names, brought into sight.
    QWidget* named = m_number;
    if (!problem && name.isEmpty()) {
        problem = m_type == CustomerDocType::ruc ? QStringLiteral("Escribe la razón social")
                                                 : QStringLiteral("Escribe el nombre del cliente");
        named = m_name;
    }
    if (!problem && _factura() && address.isEmpty()) {
        problem = QStringLiteral("La factura necesita la dirección del cliente");
        named = m_address;
    }
    if (!problem && !email.isEmpty() && !emailShape.match(email).hasMatch()) {
        problem = QStringLiteral("El correo no es válido");
        named = m_email;
    }
    // The dialog stays open with the text as typed. Scrolling follows the redraw, since showing
    // the error can change the layout.
    if (problem) {
        _changeState([&] { m_error = problem; });
        scrollTo(named);
        return;
    }
    // Must be set before accept(), because outcome() reads it once the dialog has closed.
    m_chosen =
        CustomerSnapshot(m_type, number, name, address.isEmpty() ? std::nullopt : std::optional(address),
                         email.isEmpty() ? std::nullopt : std::optional(email));
    accept();
}

// m_chosen is written only in _confirm, so a dialog closed in another way has an empty outcome().
QCoro::Task<std::optional<CustomerSnapshot>> askCustomer(QWidget* context, CustomerDialog dialog) {
    auto* state = new CustomerDialogState(std::move(dialog), context);
    auto choosing = awaitDialog(state);
    co_return co_await std::move(choosing);
}

} // namespace tepali
