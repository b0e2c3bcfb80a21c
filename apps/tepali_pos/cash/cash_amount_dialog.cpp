/*
 * Takes one amount from keypad keys or quick chips and hands back a checked result. The
 * constructor builds one of two arrangements by the window's width, both from the same part
 * builders. Input changes m_typed or m_error and then calls redraw(), which derives the shown
 * amount, the difference, the marked chip and the error from them. _confirm() runs the checks and
 * sets m_outcome before it accepts. The builders create the labels that redraw() writes to, so
 * they must run before it.
 */
#include "apps/tepali_pos/cash/cash_amount_dialog.h"

#include <utility>

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "apps/tepali_pos/common/flow_layout.h"
#include "apps/tepali_pos/common/reason_choice.h"
#include "apps/tepali_pos/common/row_chip.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/input/keypad_keys.h"
#include "tepali_ui/input/pad_key.h"
#include "tepali_ui/widgets/primary_button.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/kept_room.h"
#include "tepali_ui/input/enter_key.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/layer_role.h"

namespace tepali {

namespace {

// Together the two limits stop typing at 999999.99. They bind only the keys: an amount set by a
// quick chip does not pass through them.
constexpr int kMaxWholeDigits = 6;
constexpr int kMaxDecimals = 2;
constexpr int kKeyWidth = 76;
constexpr int kKeyHeight = 60;
// Three keys of 76 take 228, which leaves 36 for the two gaps between them and the side margins of
// the grid in _keypad(). Change one of these and the others must follow.
constexpr int kKeypadWidth = 264;
constexpr int kIcon = 28;

// Serves both as the key handed to _press() and, through keyName(), as the end of the object name
// "tecla-borrar".
const QString kDelete = QStringLiteral("borrar");

/// The box of the typed amount: page grey, rounded, its border brand purple or red on an error.
class AmountBox : public QWidget {
public:
    AmountBox() { setObjectName(QStringLiteral("caja-monto")); }

    // Repaints only on a real change, since redraw() calls this after every key.
    void setError(bool error) {
        if (error != m_error) {
            m_error = error;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(
            QPen(QColor::fromRgba(m_error ? TepaliColors::kDanger : TepaliColors::kBrandPurple), 2));
        painter.setBrush(QColor::fromRgba(TepaliColors::kPage));
        // A pen 2 wide lies half on each side of its path, so the inset of 1 keeps the whole
        // border inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), Radius::l, Radius::l);
    }

private:
    bool m_error = false;
};

// The key "7" is named "tecla-7", while the point is spelled out as "tecla-punto".
QString keyName(const QString& key) {
    return QStringLiteral("tecla-") + (key == QStringLiteral(".") ? QStringLiteral("punto") : key);
}

// Measures the whole window, not the context widget: 700 is wide, 699 is not. The card's width,
// its edge and its arrangement all rest on this one answer and have to agree.
bool isWide(const QWidget* context) {
    return context->window()->width() >= CashAmountDialog::kWideFrom;
}

} // namespace

CashAmountDialog::CashAmountDialog(QWidget* context, CashAmountFields fields)
    : PosDialog(context, {.maxWidth = isWide(context) ? 760 : 420,
                          .closesOnBarrier = true,
                          // A phone's window gives the keys, the amount and the actions all it can.
                          .edge = isWide(context) ? Space::xl : Space::s})
    , m_fields(std::move(fields)) {
    // These actions end in the same _press() as the clicks on the pad's keys, so one typing rule
    // holds for both.
    KeypadActions actions;
    actions.onDigit = [this](const QString& digit) { _press(digit); };
    actions.onBackspace = [this] { _press(kDelete); };
    actions.onPoint = [this] { _press(QStringLiteral(".")); };
    actions.onEnter = [this] {
        // The button is looked up when the key comes, not now, because it has not been built yet.
        // Clicking it takes the same way as a tap; without a main action Enter does nothing.
        if (QAbstractButton* confirm = mainActionOf(this)) {
            confirm->click();
        }
    };
    if (isWide(context)) {
        auto* body = new QWidget;
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(Space::xl);
        row->addWidget(_info(), 1, Qt::AlignTop);
        row->addWidget(_keypad(true), 0, Qt::AlignTop);
        column()->addWidget(new TepaliKeypadKeys(std::move(actions), body));
    } else {
        _buildNarrow(std::move(actions));
    }
    // Fills the labels that the builders left empty. Run before them, it would write through null
    // pointers.
    redraw();
}

void CashAmountDialog::_buildNarrow(KeypadActions actions) {
    // On a phone the heading with the typed amount stays over the content, and the keys with the
    // confirm button and "Cancelar" under it: every key, the amount being typed and the way on are
    // in sight at once, and only what lies between (the message, the quick amounts, the reasons)
    // scrolls.
    auto* header = new QWidget;
    auto* top = new QVBoxLayout(header);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addLayout(_heading());
    top->addSpacing(Space::s);
    top->addWidget(_amountBox());
    top->addSpacing(Space::xs + Space::xxs);
    top->addWidget(_errorLine());
    setHeader(header);

    // The expected cash and the difference first: counting the close, they are what the cashier
    // reads while typing; then the quick amounts, in one row, in sight with the amount and the keys
    // before anything scrolls.
    _addExpected(column());
    if (m_fields.expectedCash) {
        column()->addSpacing(Space::m);
    }
    if (!m_fields.quickAmounts.isEmpty()) {
        auto* chips = new QWidget;
        auto* row = new QHBoxLayout(chips);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(Space::s);
        QStringList labels;
        for (const Money amount : m_fields.quickAmounts) {
            // The labels are gathered in a loop of their own because each chip is given those of
            // the whole row, its own included.
            labels.append(amount.format());
        }
        for (const Money amount : m_fields.quickAmounts) {
            auto* chip = new RowChip(amount.format(), labels);
            row->addWidget(chip, 1);
            // This also fills m_quickChips, by which _addChoices() further down knows not to add
            // the quick amounts a second time.
            _addQuickChip(chip, amount);
        }
        setLayerRole(chips, LayerRole::primary);
        column()->addWidget(chips);
        column()->addSpacing(Space::s);
    }
    // Taken before the message is added, so it is the message's own index: whatever is inserted
    // there later pushes the message down.
    const int underQuickAmounts = column()->count();
    column()->addWidget(_message());
    _addChoices(column());
    column()->addStretch(1);

    auto* keys = new QWidget;
    auto* bottom = new QVBoxLayout(keys);
    bottom->setContentsMargins(0, Space::s, 0, 0);
    bottom->setSpacing(Space::s);
    bottom->addWidget(_keypad(false), 0, Qt::AlignHCenter);
    bottom->addWidget(_actionsRow());
    setFooter(new TepaliKeypadKeys(std::move(actions), keys));

    // The reasons are asked for as the dialog opens, and a movement is refused without one: on a
    // window too short for their wrap between the amount and the keys, they stand in one row right
    // under the quick amounts instead, the message under them, in the room the card's margins
    // give, so that they are in sight at once with the amount, the keys and the actions.
    if (m_reasonsSection && !showsWholeOnOpening(m_reasonsSection)) {
        // The ReasonChoice inside the section goes with it, and m_reasons dangles until
        // _reasonChoice() sets it again two lines on, so nothing may read it in between. The
        // section stood after the message, so the remembered index still holds.
        delete m_reasonsSection;
        m_reasonsSection = nullptr;
        column()->insertWidget(underQuickAmounts, _reasonChoice(ReasonChoice::Arrangement::oneRow));
        // One place further on, the gap falls between the reasons and the message: quick amounts,
        // reasons, gap, message.
        column()->insertSpacing(underQuickAmounts + 1, Space::s);
        tightenMargins();
    }
}

// From an empty text, "." gives "0.", then "5" gives "0.5" and "0" gives "0.50"; one more digit
// changes nothing. "borrar" takes off the last character whatever it is, so "0." goes back to "0".
// A key that the rule refuses returns the text as it was.
QString CashAmountDialog::_nextTyped(const QString& typed, const QString& key) {
    if (key == kDelete) {
        // chopped() must not be asked for more characters than there are, hence 0 on an empty
        // text.
        return typed.chopped(typed.isEmpty() ? 0 : 1);
    }
    const qsizetype point = typed.indexOf(u'.');
    if (key == QStringLiteral(".")) {
        if (point >= 0) {
            return typed;
        }
        return typed.isEmpty() ? QStringLiteral("0.") : typed + key;
    }
    // After a point only the decimals count: "12.3" has 4 - 2 - 1 = 1, so one more fits, and
    // "12.34" is full. Without a point the whole length counts, so a seventh digit is refused,
    // though a point may still follow the sixth.
    const bool room = point >= 0 ? typed.size() - point - 1 < kMaxDecimals : typed.size() < kMaxWholeDigits;
    if (!room) {
        return typed;
    }
    // A lone zero is replaced rather than followed: "0" then "5" reads "5", and "0" then "0" stays
    // "0", so no leading zeros pile up.
    return typed == QStringLiteral("0") ? key : typed + key;
}

void CashAmountDialog::_press(const QString& key) {
    m_typed = _nextTyped(m_typed, key);
    // The error goes with any key, even one that leaves the text unchanged.
    m_error.reset();
    redraw();
}

std::optional<Money> CashAmountDialog::_amount() const {
    // Text that does not parse gives none just as an empty one does, so callers have a single case
    // to handle.
    return m_typed.isEmpty() ? std::nullopt : Money::tryParse(m_typed);
}

void CashAmountDialog::_setAmount(Money amount) {
    // A whole amount is written without decimals, as a worker would type it: 2000 cents become
    // "20". Keys then carry on from that text, so a 5 after it gives "205" and a point opens the
    // decimals.
    m_typed = amount.cents() % 100 == 0 ? QString::number(amount.cents() / 100) : amount.toInput();
    m_error.reset();
    redraw();
}

// The checks go from the amount to the reason and stop at the first refusal, so there is one
// message at a time. The validator sees only an amount that has parsed and passed the zero rule;
// with allowZero a zero reaches it too.
void CashAmountDialog::_confirm() {
    const std::optional<Money> amount = _amount();
    if (!amount) {
        showError(QStringLiteral("Marca el monto con las teclas"));
        return;
    }
    if (!m_fields.allowZero && *amount <= Money::zero) {
        showError(QStringLiteral("El monto debe ser mayor que cero"));
        return;
    }
    if (m_fields.validator) {
        if (std::optional<QString> problem = m_fields.validator(*amount)) {
            showError(std::move(problem));
            return;
        }
    }
    // Stays none when the caller gave no reasons. When reasons are shown, a missing one ends the
    // confirmation below, so a result never lacks a reason that was asked for.
    std::optional<QString> reason;
    if (m_reasons) {
        reason = m_reasons->reason();
        if (!reason) {
            showError(m_reasons->missingMessage(), true);
            // The refusal names the reasons, or the reason left blank: it comes into sight, on a
            // phone between the amount and the keys.
            scrollTo(m_reasons->missingPart());
            return;
        }
    }
    // Set before accept(), so that the answer is there once the dialog closes. Nothing else sets
    // it, so closing in another way leaves it empty.
    m_outcome = CashAmountResult{*amount, reason};
    accept();
}

// Called with none it clears the error. The flag is written on each call, so a refusal about the
// reason does not leave the next error marking the reasons instead of the amount.
void CashAmountDialog::showError(std::optional<QString> error, bool aboutReason) {
    m_error = std::move(error);
    m_errorAboutReason = aboutReason;
    redraw();
}

QWidget* CashAmountDialog::_keypad(bool withActions) {
    auto* keypad = new QWidget;
    keypad->setFixedWidth(kKeypadWidth);
    auto* column = new QVBoxLayout(keypad);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* grid = new QGridLayout;
    grid->setSpacing(Space::m);
    // Each key has its room on every side; under the phone's content the gap over the keys is the
    // footer's own.
    const int keyRoom = Space::xs + Space::xxs;
    grid->setContentsMargins(keyRoom, withActions ? keyRoom : 0, keyRoom, withActions ? keyRoom : 0);
    const QStringList keys = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                              QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                              QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                              QStringLiteral("."), QStringLiteral("0"), kDelete};
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = keys[i];
        auto* button = new PadKey(QSize(kKeyWidth, kKeyHeight));
        button->setObjectName(keyName(key));
        if (key == kDelete) {
            button->setIcon(iconOf(TepaliIcon::backspace, 26, QColor::fromRgba(TepaliColors::kInk)));
            button->setIconSize(QSize(26, 26));
            // The key shows only an icon, so it needs a name for screen readers.
            button->setAccessibleName(QStringLiteral("Borrar"));
            setTone(button, Tone::muted);
        } else {
            button->setText(key);
        }
        // Captures the key by copy, as the loop's variable is gone when the click comes.
        connect(button, &QPushButton::clicked, this, [this, key] { _press(key); });
        // Fills the grid row by row: the point, at i = 9, opens the last row, and "borrar", at i =
        // 11, closes it at row 3, column 2.
        grid->addWidget(button, i / 3, i % 3);
    }
    column->addLayout(grid);
    if (withActions) {
        column->addSpacing(Space::s);
        column->addWidget(_actions());
    }
    return keypad;
}

QPushButton* CashAmountDialog::_confirmButton() {
    auto* confirm = new TepaliPrimaryButton(
        m_fields.confirmLabel, [this] { _confirm(); }, true);
    confirm->setObjectName(QStringLiteral("confirmar-monto"));
    // Enter finds the button through this registration. Having neither focus nor auto-default, it
    // stays out of Qt's own handling of Enter and Space.
    setMainAction(confirm);
    confirm->setFocusPolicy(Qt::NoFocus);
    confirm->setAutoDefault(false);
    return confirm;
}

QWidget* CashAmountDialog::_actions() {
    auto* actions = new QWidget;
    actions->setFixedWidth(kKeypadWidth);
    setLayerRole(actions, LayerRole::actions);
    auto* column = new QVBoxLayout(actions);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_confirmButton());
    column->addSpacing(Space::xs);
    QPushButton* cancel = cancelButton();
    // A focused button would answer the space bar with a click, here closing the dialog in the
    // middle of typing.
    cancel->setFocusPolicy(Qt::NoFocus);
    column->addWidget(cancel);
    return actions;
}

QWidget* CashAmountDialog::_actionsRow() {
    auto* actions = new QWidget;
    setLayerRole(actions, LayerRole::actions);
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Space::s);
    QPushButton* cancel = cancelButton();
    cancel->setFocusPolicy(Qt::NoFocus);
    row->addWidget(cancel);
    QPushButton* confirm = _confirmButton();
    // A label longer than the room left shrinks rather than pushing "Cancelar" out of the card.
    confirm->setMinimumWidth(kKeyWidth);
    keepFilledLabelFitted(confirm);
    row->addWidget(confirm, 1);
    return actions;
}

// Returns a layout without a parent: the caller must add it to its own layout, which then takes
// over the widgets in it.
QHBoxLayout* CashAmountDialog::_heading() {
    auto* heading = new QHBoxLayout;
    heading->setSpacing(Space::s + Space::xxs);
    heading->addWidget(new IconView(m_fields.icon, kIcon, m_fields.color));
    heading->addWidget(tepali::label(m_fields.title, TextRole::headlineSmall, Tone::brand,
                                     QStringLiteral("titulo-dialogo"), {.wrap = true}),
                       1);
    return heading;
}

QLabel* CashAmountDialog::_message() {
    return tepali::label(m_fields.message, TextRole::bodyMedium, Tone::muted, QStringLiteral("texto-dialogo"),
                         {.wrap = true});
}

// Sets both m_box and m_amount. redraw() casts m_box back to AmountBox, so no other kind of widget
// may be stored there. Each dialog calls this once; after a second call the first box would no
// longer be updated.
QWidget* CashAmountDialog::_amountBox() {
    m_box = new AmountBox;
    setLayerRole(m_box, LayerRole::typed);
    auto* box = new QVBoxLayout(m_box);
    box->setContentsMargins(Space::l, Space::m, Space::l, Space::m);
    box->setSpacing(Space::xxs);
    box->addWidget(
        tepali::label(m_fields.amountLabel, TextRole::bodyStrong, Tone::muted, {}, {.wrap = true}));
    m_amount = tepali::label(QString(), TextRole::amountDisplay, Tone::neutral,
                             QStringLiteral("monto-marcado"), {.wrap = true});
    box->addWidget(m_amount);
    return m_box;
}

QLabel* CashAmountDialog::_errorLine() {
    m_errorLabel = tepali::label(QString(), TextRole::bodyHeavy, Tone::danger, QStringLiteral("error-monto"),
                                 {.wrap = true});
    // Its room is kept, so that an error moves none of the keys under it.
    keepLineRoom(m_errorLabel);
    return m_errorLabel;
}

QWidget* CashAmountDialog::_info() {
    auto* info = new QWidget;
    auto* column = new QVBoxLayout(info);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(_heading());
    column->addSpacing(Space::xs + Space::xxs);
    column->addWidget(_message());
    column->addSpacing(Space::l);
    column->addWidget(_amountBox());
    if (m_fields.expectedCash) {
        column->addSpacing(Space::m);
    }
    _addExpected(column);
    _addChoices(column);
    column->addSpacing(Space::m);
    // In the wide column the error comes after the choices and the note, while the narrow
    // arrangement has it right under the amount box.
    column->addWidget(_errorLine());
    column->addStretch(1);
    return info;
}

void CashAmountDialog::_addExpected(QVBoxLayout* details) {
    // Makes both difference labels or neither. redraw() tests only m_difference and then uses
    // m_differenceLabel and the expected cash as well, so the three must come together.
    if (m_fields.expectedCash) {
        auto* lines = new QGridLayout;
        lines->setVerticalSpacing(Space::xs);
        lines->addWidget(tepali::label(QStringLiteral("Efectivo esperado"), TextRole::bodyMedium, Tone::muted,
                                       {}, {.wrap = true}),
                         0, 0);
        lines->addWidget(tepali::label(m_fields.expectedCash->format(), TextRole::figureSmall, Tone::neutral,
                                       QStringLiteral("efectivo-esperado"),
                                       {.wrap = true, .alignment = Qt::AlignRight}),
                         0, 1);
        m_differenceLabel = tepali::label(QStringLiteral("Diferencia"), TextRole::bodyMedium, Tone::muted, {},
                                          {.wrap = true});
        lines->addWidget(m_differenceLabel, 1, 0);
        m_difference =
            tepali::label(QString(), TextRole::figureSmall, Tone::neutral, QStringLiteral("diferencia"),
                          {.wrap = true, .alignment = Qt::AlignRight});
        lines->addWidget(m_difference, 1, 1);
        // The line shows only once the typed text parses, in room kept from the start: nothing under
        // it moves after the first digit.
        keepLineRoom(m_differenceLabel);
        keepLineRoom(m_difference);
        details->addLayout(lines);
    }
}

void CashAmountDialog::_addChoices(QVBoxLayout* details) {
    // A phone's dialog has put them in one row over the rest.
    if (!m_fields.quickAmounts.isEmpty() && m_quickChips.isEmpty()) {
        details->addSpacing(Space::m);
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(Space::s, chips);
        for (const Money amount : m_fields.quickAmounts) {
            auto* chip = new QPushButton(amount.format());
            chip->setAutoDefault(false);
            setButtonVariant(chip, ButtonVariant::chip);
            flow->addWidget(chip);
            _addQuickChip(chip, amount);
        }
        // Needed at once, as the amount and the keys are.
        setLayerRole(chips, LayerRole::primary);
        details->addWidget(chips);
    }

    if (m_fields.reasons) {
        // The heading and the choice share one widget so that _buildNarrow() can check whether
        // they fit, and delete them, as a whole.
        m_reasonsSection = new QWidget;
        auto* section = new QVBoxLayout(m_reasonsSection);
        section->setContentsMargins(0, Space::l, 0, 0);
        section->setSpacing(0);
        section->addWidget(
            tepali::label(QStringLiteral("Motivo"), TextRole::bodyHeavy, Tone::neutral, {}, {.wrap = true}));
        section->addSpacing(Space::s);
        section->addWidget(_reasonChoice(ReasonChoice::Arrangement::wrap));
        details->addWidget(m_reasonsSection);
    }

    if (m_fields.note) {
        details->addSpacing(Space::m);
        details->addWidget(tepali::label(*m_fields.note, TextRole::bodyMedium, Tone::muted,
                                         QStringLiteral("nota-monto"), {.wrap = true}));
    }
}

// Needs m_fields.reasons to hold a list, which both callers make sure of. Each call points
// m_reasons at the new choice, so the one before it must be gone from the dialog.
ReasonChoice* CashAmountDialog::_reasonChoice(ReasonChoice::Arrangement arrangement) {
    m_reasons = new ReasonChoice(*m_fields.reasons, arrangement);
    for (QAbstractButton* chip : m_reasons->findChildren<QAbstractButton*>()) {
        chip->setFocusPolicy(Qt::NoFocus);
    }
    // An edit of the reasons clears whatever error is shown, one about the amount included.
    connect(m_reasons, &ReasonChoice::edited, this, [this] { showError(std::nullopt); });
    return m_reasons;
}

// redraw() pairs the chip at index i with quickAmounts[i], so the chips have to be added one for
// each amount and in the order of that list.
void CashAmountDialog::_addQuickChip(QAbstractButton* chip, Money amount) {
    chip->setObjectName(QStringLiteral("monto-rapido-") + amount.toInput());
    chip->setCheckable(true);
    chip->setFocusPolicy(Qt::NoFocus);
    // A click first toggles the checkable chip by itself. The redraw() at the end of _setAmount()
    // then sets the mark from the amount, so clicking a marked chip again leaves it marked.
    connect(chip, &QAbstractButton::clicked, this, [this, amount] { _setAmount(amount); });
    m_quickChips.append(chip);
}

void CashAmountDialog::redraw() {
    const bool typed = !m_typed.isEmpty();
    // Shows the text as typed rather than the parsed amount, so a point just typed stays in sight.
    // With nothing typed it reads "S/ 0" in the muted tone; a typed "0" reads the same in the
    // neutral one.
    m_amount->setText(QStringLiteral("S/ ") + (typed ? m_typed : QStringLiteral("0")));
    setTone(m_amount, typed ? Tone::neutral : Tone::muted);
    m_amount->setAccessibleName(m_amount->text());

    // An error marks one place, either the box or the reasons, depending on m_errorAboutReason.
    static_cast<AmountBox*>(m_box)->setError(m_error && !m_errorAboutReason);
    if (m_reasons) {
        m_reasons->markMissing(m_error && m_errorAboutReason);
    }

    const std::optional<Money> amount = _amount();
    if (m_difference) {
        m_differenceLabel->setVisible(amount.has_value());
        m_difference->setVisible(amount.has_value());
        if (amount) {
            // Typed minus expected: 95 against 100 gives -5, told as "Faltan" with the sign
            // turned, so that the figure reads positive; 105 gives "Sobran" and 100 "Cuadra". Only
            // a shortfall takes the danger tone, a surplus the success tone like an exact match.
            const Money difference = *amount - *m_fields.expectedCash;
            QString told = QStringLiteral("Cuadra");
            if (difference < Money::zero) {
                told = QStringLiteral("Faltan ") + (-difference).format();
            } else if (difference > Money::zero) {
                told = QStringLiteral("Sobran ") + difference.format();
            }
            m_difference->setText(told);
            setTone(m_difference, difference < Money::zero ? Tone::danger : Tone::success);
        }
    }
    for (int i = 0; i < m_quickChips.size(); ++i) {
        // With nothing typed the optional is empty and equals no amount, so no chip is marked. An
        // amount typed by hand marks its chip just as a click does.
        m_quickChips[i]->setChecked(amount == m_fields.quickAmounts[i]);
    }
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
}

} // namespace tepali
