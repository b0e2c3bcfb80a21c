#include "apps/tepali_pos/common/reason_choice.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/flow_layout.h"
#include "apps/tepali_pos/common/row_chip.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/nav/app_shell.h"
#include "tepali_ui/widgets/kept_room.h"
#include "tepali_ui/input/enter_key.h"

namespace tepali {

namespace {

constexpr int kOtherId = -2;
/// The most lines a reason takes in a chip of one row.
constexpr int kRowChipLines = 2;

} // namespace

ReasonChoice::ReasonChoice(const QStringList& reasons, Arrangement arrangement, QWidget* parent)
    : QWidget(parent)
    , m_reasons(reasons)
    , m_chips(new QButtonGroup(this))
    , m_other(new QLineEdit) {
    setObjectName(QStringLiteral("motivos"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Space::m);
    auto* chips = new QWidget;
    QLayout* row = nullptr;
    if (arrangement == Arrangement::oneRow) {
        row = new QHBoxLayout(chips);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(Space::s);
        // Without the heading a wrap has over it, the row says what it asks.
        chips->setAccessibleName(QStringLiteral("Motivo"));
    } else {
        row = new FlowLayout(Space::s, chips);
    }
    const QStringList labels = reasons + QStringList{kOther};
    const auto addChip = [&](const QString& text, const QString& key, int id) {
        QAbstractButton* chip = nullptr;
        if (arrangement == Arrangement::oneRow) {
            chip = new RowChip(text, labels, kRowChipLines);
        } else {
            auto* wrapped = new QPushButton(text);
            wrapped->setCheckable(true);
            wrapped->setAutoDefault(false);
            setButtonVariant(wrapped, ButtonVariant::chip);
            chip = wrapped;
        }
        chip->setObjectName(key);
        m_chips->addButton(chip, id);
        row->addWidget(chip);
    };
    for (int i = 0; i < reasons.size(); ++i) {
        addChip(reasons[i], QStringLiteral("motivo-%1").arg(i + 1), i);
    }
    addChip(kOther, QStringLiteral("otro-motivo"), kOtherId);
    column->addWidget(chips);

    m_other->setObjectName(QStringLiteral("campo-motivo"));
    m_other->setPlaceholderText(QStringLiteral("Escribe el motivo"));
    m_other->setAccessibleName(QStringLiteral("Escribe el motivo"));
    // A reason is typed in words: Enter in it confirms nothing.
    keepEnterIn(m_other);
    // On a phone the field comes in under the chips when "Otro motivo" is chosen, pushing down only
    // what follows: room kept for it would show as a band of nothing until then (see showEvent).
    m_other->hide();
    column->addWidget(m_other);

    connect(m_chips, &QButtonGroup::idClicked, this, &ReasonChoice::choose);
    connect(m_other, &QLineEdit::textChanged, this, &ReasonChoice::edited);
}

void ReasonChoice::choose() {
    const bool other = m_chips->checkedId() == kOtherId;
    if (other != m_other->isVisible()) {
        m_other->setVisible(other);
    }
    if (other) {
        m_other->setFocus(Qt::OtherFocusReason);
    }
    Q_EMIT edited();
}

void ReasonChoice::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A wider window spares the room: its dialog stands centred and would grow around the field,
    // moving every control above it, so the field opens in room kept for it there.
    if (TepaliAppShell::isTablet(this)) {
        keepRoomWhenHidden(m_other);
    }
}

std::optional<QString> ReasonChoice::reason() const {
    const int chosen = m_chips->checkedId();
    if (chosen == -1) {
        return std::nullopt;
    }
    const QString reason = chosen == kOtherId ? m_other->text().trimmed() : m_reasons.at(chosen);
    return reason.isEmpty() ? std::nullopt : std::optional(reason);
}

void ReasonChoice::markMissing(bool marked) {
    const int chosen = m_chips->checkedId();
    const bool chips = marked && chosen == -1;
    const bool other = marked && chosen == kOtherId;
    // Marking polishes each widget again: only a change is worth it, not every redraw of the owner.
    if (chips != m_chipsMarked) {
        m_chipsMarked = chips;
        for (QAbstractButton* chip : m_chips->buttons()) {
            setFieldError(chip, chips);
        }
    }
    if (other != m_otherMarked) {
        m_otherMarked = other;
        setFieldError(m_other, other);
    }
}

QString ReasonChoice::missingMessage() const {
    return m_chips->checkedId() == kOtherId ? QStringLiteral("Escribe el motivo")
                                            : QStringLiteral("Elige el motivo");
}

QWidget* ReasonChoice::missingPart() {
    return m_chips->checkedId() == kOtherId ? static_cast<QWidget*>(m_other) : this;
}

} // namespace tepali
