/*
 * Builds a settings row around one TepaliSwitch, which holds the on/off state itself, so isOn and
 * whoever uses box() read the same value.
 */
#include "apps/tepali_pos/settings/parts/switch_row.h"

#include <QLabel>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_ui/widgets/tepali_switch.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

SwitchRow::SwitchRow(const QString& title, const QString& line, bool on, const QString& key, QWidget* parent)
    : QWidget(parent)
    , m_box(new TepaliSwitch(title)) {
    m_box->setObjectName(key);
    m_box->setChecked(on);
    TepaliTheme::setTextStyle(m_box, TepaliTheme::light().text(TextRole::bodyLarge));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, Space::xs, 0, Space::xs);
    layout->setSpacing(Space::xxs);
    layout->addWidget(m_box);
    // With an empty line no second label is made, and the row holds just the switch and its
    // margins.
    if (!line.isEmpty()) {
        layout->addWidget(PosDialog::label(line, PosDialog::mutedText(TextRole::bodySmall)));
    }
}

bool SwitchRow::isOn() const {
    return m_box->isChecked();
}

} // namespace tepali
