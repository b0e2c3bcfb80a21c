/*
 * Lets the cashier choose how a bill is split and reports each choice as a signal, without
 * changing the draft itself. The widgets for the chips and the steppers are built once; showDraft
 * then copies the draft's state into them and calls _showLines for the lines to tick. Chips and
 * the part count change on screen through showDraft alone, so a choice shows once the changed
 * draft is passed in. A line's box takes its tick at once and is set again from the draft on the
 * next call.
 */
#include "apps/tepali_pos/checkout/parts/split_controls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/checkout/parts/kept_rows.h"
#include "apps/tepali_pos/checkout/parts/shown_part.h"
#include "apps/tepali_pos/common/wrap_row.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/check_row.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

namespace {

// Leaves the icon unset: enableStepper finds it missing on its first call and draws it. As the
// button carries no text, the tooltip also serves as its accessible name.
QToolButton* splitStepper(const QString& tooltip, const QString& key) {
    auto* button = new QToolButton;
    button->setObjectName(key);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setIconSize(QSize(26, 26));
    button->setFixedSize(kTouchTarget, kTouchTarget);
    button->setAutoRaise(true);
    return button;
}

/// The stepper drawn in the brand's colour while it can step, in the hairline's when it cannot.
void enableStepper(QToolButton* button, TepaliIcon icon, bool enabled) {
    // A new button is already enabled, so comparing the state alone would skip a first call with
    // `enabled` true and leave the button without an icon. The null check forces that first
    // drawing; later calls with the same state return before a new icon is made.
    if (button->isEnabled() == enabled && !button->icon().isNull()) {
        return;
    }
    button->setIcon(
        iconOf(icon, 26, QColor::fromRgba(enabled ? TepaliColors::kBrandPurple : TepaliColors::kHairline)));
    button->setEnabled(enabled);
}

} // namespace

/// One unpaid line: the whole row, its name beside its box and its amount at the right, is one
/// check box a finger ticks.
class SplitControls::LineRow : public QWidget {
public:
    LineRow()
        : box(new CheckRow)
        , name(tepali::label(QString(), TextRole::labelLarge, Tone::neutral, {}, {.wrap = true}))
        , amount(tepali::label(QString(), TextRole::bodyStrong)) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(box);
        // The stretch gives the name the spare width, which pushes the amount to the right edge.
        box->content()->addWidget(name, 1);
        box->content()->addWidget(amount);
    }

    CheckRow* box;
    QLabel* name;
    QLabel* amount;
    // The id of the line shown now. _showLines rewrites it when the row is reused for another
    // line, and the tick handler reads it at the moment of the tick.
    QString id;
};

SplitControls::SplitControls(QWidget* parent)
    : QWidget(parent)
    , m_part(tepali::label(QString(), TextRole::lineStrong))
    , m_stepper(new QWidget)
    , m_fewer(splitStepper(QStringLiteral("Menos partes"), QStringLiteral("menos-partes")))
    , m_more(splitStepper(QStringLiteral("Más partes"), QStringLiteral("mas-partes")))
    , m_count(tepali::label(QString(), TextRole::figureLarge))
    , m_lines(new QWidget)
    , m_linesColumn(new QVBoxLayout(m_lines)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, Space::s, 0, 0);
    layout->setSpacing(Space::s);
    auto* chips = new WrapRow;
    const struct {
        BillSplit mode;
        const char* key;
    } modes[] = {{BillSplit::none, "dividir-sin"},
                 {BillSplit::equal, "dividir-iguales"},
                 {BillSplit::byItems, "dividir-productos"}};
    for (const auto& mode : modes) {
        auto* chip = new QPushButton(labelOf(mode.mode));
        chip->setObjectName(QString::fromLatin1(mode.key));
        chip->setAutoDefault(false);
        chip->setCheckable(true);
        setButtonVariant(chip, ButtonVariant::chip);
        // A tap leaves Enter to the sheet; a chip reached with Tab keeps its own.
        chip->setFocusPolicy(Qt::TabFocus);
        // Qt has already flipped a checkable button when `clicked` arrives, so the handler flips
        // it back: a tap on an unchosen chip leaves it unchecked until showDraft checks it, and a
        // tap on the chosen one leaves it checked. This must come before the signal, so that a
        // showDraft run by the receiver has the last word.
        connect(chip, &QPushButton::clicked, this, [this, chip, mode = mode.mode] {
            // The draft, not the tap, says which way is chosen.
            chip->setChecked(!chip->isChecked());
            Q_EMIT splitChosen(mode);
        });
        m_chips.append({mode.mode, chip});
        chips->add(chip);
    }
    layout->addWidget(chips);

    auto* partRow = new QHBoxLayout;
    partRow->setContentsMargins(0, 0, 0, 0);
    m_part->setObjectName(QStringLiteral("parte-actual"));
    partRow->addWidget(m_part, 1);
    auto* stepperRow = new QHBoxLayout(m_stepper);
    stepperRow->setContentsMargins(0, 0, 0, 0);
    // Both handlers read m_parts when tapped, so they step from the count last shown: with 3 parts
    // they ask for 2 or 4. The limits come from the draft, through the enabled state that
    // showDraft gives the buttons.
    connect(m_fewer, &QToolButton::clicked, this, [this] { Q_EMIT partsChosen(m_parts - 1); });
    connect(m_more, &QToolButton::clicked, this, [this] { Q_EMIT partsChosen(m_parts + 1); });
    stepperRow->addWidget(m_fewer);
    // Keeps the steppers from moving when the count changes to a wider or narrower number that
    // still fits.
    m_count->setMinimumWidth(34);
    m_count->setAlignment(Qt::AlignCenter);
    stepperRow->addWidget(m_count);
    stepperRow->addWidget(m_more);
    partRow->addWidget(m_stepper);
    layout->addLayout(partRow);

    m_linesColumn->setContentsMargins(0, 0, 0, 0);
    m_linesColumn->setSpacing(Space::s);
    layout->addWidget(m_lines);
}

void SplitControls::showDraft(const PaymentDraft& draft) {
    for (const Chip& chip : m_chips) {
        // setChecked does not emit `clicked`, so copying the draft into the chips sends no
        // splitChosen. Once a payment has been taken the chips are disabled, which fixes the way
        // of splitting for the parts that follow.
        chip.button->setChecked(draft.split() == chip.mode);
        chip.button->setEnabled(draft.taken().isEmpty());
    }
    const QString part = QString::number(draft.partNumber());
    const bool equal = draft.split() == BillSplit::equal;
    m_parts = draft.parts();
    if (equal) {
        m_part->setText(QStringLiteral("Parte ") + part + QStringLiteral(" de ") + QString::number(m_parts));
        m_count->setText(QString::number(m_parts));
        enableStepper(m_fewer, TepaliIcon::minusCircle, draft.canHaveFewerParts());
        enableStepper(m_more, TepaliIcon::plusCircle, draft.canHaveMoreParts());
    } else if (draft.split() == BillSplit::byItems) {
        m_part->setText(QStringLiteral("Parte ") + part + QStringLiteral(": elige lo que paga esta persona"));
    }
    showPart(m_stepper, equal);
    _showLines(draft);
}

void SplitControls::_showLines(const PaymentDraft& draft) {
    // Outside byItems the list is empty, so the same code below that fills the rows also takes
    // them away.
    const QList<TicketItem> unpaid =
        draft.split() == BillSplit::byItems ? draft.unpaidLines() : QList<TicketItem>{};
    keepRows(m_rows, unpaid.size(), [this](qsizetype index) {
        auto* row = new LineRow;
        // The handler keeps the row's index and looks the id up on each tick, because a row may
        // show another line later: if row 0 passes from line A to line B, a tick reports B. This
        // needs a row to keep its index for as long as it exists.
        connect(row->box, &QCheckBox::toggled, this,
                [this, index](bool ticked) { Q_EMIT lineTicked(m_rows[index]->id, ticked); });
        m_linesColumn->addWidget(row);
        return row;
    });
    for (qsizetype i = 0; i < unpaid.size(); ++i) {
        const TicketItem& item = unpaid[i];
        LineRow* row = m_rows[i];
        row->id = item.id();
        row->box->setObjectName(QStringLiteral("parte-linea-") + item.id());
        const QString line = QString::number(item.quantity()) + QStringLiteral(" × ") + item.name();
        row->name->setText(line);
        row->box->setAccessibleName(line);
        // setChecked emits `toggled` when the state changes. Without the blocker, copying the
        // draft into the box would come back as lineTicked, as if the cashier had ticked it.
        const QSignalBlocker quiet(row->box);
        row->box->setChecked(draft.chosenLines().contains(item.id()));
        // The amount is for the whole line: 3 units at 4.50 show 13.50.
        row->amount->setText((item.unitTotal() * item.quantity()).format());
    }
    m_lines->setVisible(!unpaid.isEmpty());
}

} // namespace tepali
