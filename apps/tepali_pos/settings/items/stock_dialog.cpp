/*
 * Turns a typed quantity and a mode into a checked change of one stock count. The chips set
 * `m_mode`, and a change of mode or an edit of either field leads to `refresh`, which redraws what
 * derives from the mode, the fields and `m_stock`. "Guardar" and Enter lead to `_confirm`, which
 * reads the quantity again, lets the `StockChange` judge itself against `m_stock` and either shows
 * the problem or stores the outcome and accepts. `m_stock` is the count given at construction and
 * is not read again while the dialog is open.
 */
#include "apps/tepali_pos/settings/items/stock_dialog.h"

#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QtNumeric>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "apps/tepali_pos/settings/parts/dialog_error.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/kept_room.h"

namespace tepali {

namespace {

// The key ends in the mode's code, which is how the tests find a chip: `setTo` gives
// "modo-stock-set".
QPushButton* modeChip(StockMode mode, const QString& text) {
    QPushButton* chip =
        PosDialog::button(text, QStringLiteral("modo-stock-") + codeOf(mode), ButtonVariant::chip);
    chip->setCheckable(true);
    return chip;
}

} // namespace

StockDialog::StockDialog(QWidget* context, StockTarget target, QString id, QString name, qint64 stock)
    : PosDialog(context, {.maxWidth = kMaxWidth, .closesOnBarrier = true})
    , m_target(target)
    , m_id(std::move(id))
    , m_name(std::move(name))
    , m_stock(stock)
    , m_addChip(modeChip(StockMode::add, QStringLiteral("Agregar")))
    , m_setChip(modeChip(StockMode::setTo, QStringLiteral("Poner en")))
    , m_quantityLabel(label(QString(), TepaliTheme::light().text(TextRole::bodyStrong)))
    , m_quantity(new QLineEdit)
    , m_quantityHelp(label(QStringLiteral("Para restar una merma escribe, por ejemplo, -2"),
                           mutedText(TextRole::bodySmall)))
    , m_preview(label(QString(), TepaliTheme::light().text(TextRole::titleMediumStrong),
                      QStringLiteral("vista-stock")))
    , m_note(new QLineEdit)
    , m_noteCount(label(QString(), mutedText(TextRole::bodySmall), QStringLiteral("contador-nota-stock")))
    , m_error(dialogErrorLabel(QStringLiteral("error-stock"))) {
    // The constructor's `name` has been moved from by now, so the title reads the member.
    column()->addWidget(label(QStringLiteral("Stock de ") + m_name,
                              TepaliTheme::light().text(TextRole::stockDialog),
                              QStringLiteral("titulo-dialogo")));
    column()->addWidget(
        label(QStringLiteral("Ahora quedan %1").arg(m_stock), mutedText(TextRole::bodyMedium)));
    column()->addSpacing(Space::l);

    auto* modes = new QHBoxLayout;
    modes->setSpacing(Space::s);
    modes->addWidget(m_addChip);
    modes->addWidget(m_setChip);
    modes->addStretch();
    column()->addLayout(modes);
    connect(m_addChip, &QPushButton::clicked, this, [this] { setMode(StockMode::add); });
    connect(m_setChip, &QPushButton::clicked, this, [this] { setMode(StockMode::setTo); });
    column()->addSpacing(Space::m);

    column()->addWidget(m_quantityLabel);
    m_quantity->setObjectName(QStringLiteral("cantidad-stock"));
    m_quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The pattern limits the characters, not their order, so "-" and "2-" can be typed; `_typed`
    // is what turns them down.
    m_quantity->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), m_quantity));
    TepaliTheme::setTextStyle(m_quantity, TepaliTheme::light().text(TextRole::stockDialog));
    m_quantityLabel->setBuddy(m_quantity);
    column()->addWidget(m_quantity);
    // The help of the mode, the preview of the typed quantity and the error keep their room: what
    // the worker types or chooses moves none of the controls under them.
    keepLineRoom(m_quantityHelp);
    keepLineRoom(m_preview);
    column()->addWidget(m_quantityHelp);
    column()->addWidget(m_preview);
    // The error goes before `refresh`, whose `relayout` then works with the error line already
    // hidden.
    connect(m_quantity, &QLineEdit::textChanged, this, [this] {
        showDialogError(m_error, QString());
        refresh();
    });
    column()->addSpacing(Space::m);

    QLabel* noteLabel =
        label(QStringLiteral("Nota (opcional)"), TepaliTheme::light().text(TextRole::bodyStrong));
    noteLabel->setBuddy(m_note);
    column()->addWidget(noteLabel);
    m_note->setObjectName(QStringLiteral("nota-stock"));
    m_note->setPlaceholderText(QStringLiteral("Ej.: llegó el pedido"));
    m_note->setMaxLength(StockChange::maxNoteLength);
    column()->addWidget(m_note);
    m_noteCount->setAlignment(Qt::AlignRight);
    column()->addWidget(m_noteCount);
    // An edit of the note updates its counter but leaves the error standing.
    connect(m_note, &QLineEdit::textChanged, this, &StockDialog::refresh);

    m_error->setWordWrap(true);
    keepLineRoom(m_error);
    column()->addWidget(m_error);
    column()->addSpacing(Space::m);
    QPushButton* save =
        button(QStringLiteral("Guardar"), QStringLiteral("guardar-stock"), ButtonVariant::filled);
    column()->addWidget(save);
    column()->addWidget(cancelButton());
    connect(save, &QPushButton::clicked, this, &StockDialog::_confirm);
    confirmOnEnter(save);
    focusOnOpen(m_quantity);
    // The labels made with empty text and the chips' checked state get their first values here,
    // since no signal has fired yet.
    refresh();
}

// The conversion fails for the empty text, a lone "-", "2-" and numbers past 64 bits, so all of
// these give none. "0" gives a value, and a zero addition is turned down later by
// `StockChange::problem`.
std::optional<qint64> StockDialog::_typed() const {
    bool ok = false;
    const qint64 value = m_quantity->text().trimmed().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// The typed quantity survives the switch and takes a new meaning: with 5 in stock, "12" previews
// 17 when adding and 12 when setting.
void StockDialog::setMode(StockMode mode) {
    m_mode = mode;
    showDialogError(m_error, QString());
    refresh();
}

void StockDialog::refresh() {
    const bool adding = m_mode == StockMode::add;
    // A click on a checkable button flips it by itself, so both chips are set again from `m_mode`;
    // otherwise a tap on the chosen chip could leave none checked.
    m_addChip->setChecked(adding);
    m_setChip->setChecked(!adding);
    m_quantityLabel->setText(adding ? QStringLiteral("Cuánto agregar") : QStringLiteral("Cuántos quedan"));
    m_quantityHelp->setVisible(adding);
    const auto typed = _typed();
    // The typed value is already the answer when setting. When adding, `qAddOverflow` replaces it
    // with the sum: 5 and -2 give 3.
    qint64 result = typed.value_or(0);
    // A number typed past what 64 bits hold shows no preview rather than a wrapped one.
    const bool overflows = typed && adding && qAddOverflow(m_stock, *typed, &result);
    m_preview->setVisible(typed && !overflows);
    m_preview->setText(QStringLiteral("Quedará en %1").arg(result));
    m_noteCount->setText(QStringLiteral("%1/%2").arg(m_note->text().size()).arg(StockChange::maxNoteLength));
    relayout();
}

void StockDialog::_confirm() {
    const auto typed = _typed();
    if (!typed) {
        showDialogError(m_error, m_mode == StockMode::add
                                     ? QStringLiteral("Escribe cuánto agregar (o restar)")
                                     : QStringLiteral("Escribe cuántos quedan"));
        relayout();
        return;
    }
    // The id and name are passed without a move, because a refused change leaves the dialog open
    // and the next try needs them again.
    StockChange change(m_target, m_id, m_name, m_mode, *typed, m_note->text());
    if (const auto problem = change.problem(m_stock)) {
        showDialogError(m_error, *problem);
        relayout();
        return;
    }
    // The outcome is stored before `accept`, so that whoever reacts to the dialog's end already
    // finds it.
    m_outcome = std::move(change);
    accept();
}

} // namespace tepali
