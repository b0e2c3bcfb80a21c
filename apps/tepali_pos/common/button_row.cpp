/*
 * Lays out a dialog's buttons in a single box layout and turns its direction when the width
 * changes: a row while the size hints of the buttons fit, a column otherwise.
 */
#include "apps/tepali_pos/common/button_row.h"

#include <QAbstractButton>
#include <QBoxLayout>

#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/layer_role.h"

namespace tepali {

namespace {

constexpr int kSpacing = Space::s;

} // namespace

ButtonRow::ButtonRow(const QList<QAbstractButton*>& buttons, bool spread, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
    , m_buttons(buttons) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(kSpacing);
    setLayerRole(this, LayerRole::actions);
    if (!spread) {
        m_layout->addStretch(1);
    }
    for (QAbstractButton* button : buttons) {
        m_layout->addWidget(button);
        if (spread && button == buttons.first()) {
            m_layout->addStretch(1);
        }
    }
}

bool ButtonRow::stacked() const {
    return m_layout->direction() == QBoxLayout::TopToBottom;
}

// Adds one spacing for each button that is not hidden, the last included, so the row stacks
// slightly before it is truly full. It relies on size hints, not on current sizes, so stacking
// does not change the answer and the direction cannot flip back and forth.
int ButtonRow::rowWidth() const {
    int width = 0;
    for (const QAbstractButton* button : m_buttons) {
        if (!button->isHidden()) {
            width += button->sizeHint().width() + kSpacing;
        }
    }
    return width;
}

void ButtonRow::resizeEvent(QResizeEvent* event) {
    const bool stack = width() < rowWidth();
    if (stack != stacked()) {
        m_layout->setDirection(stack ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        updateGeometry();
    }
    QWidget::resizeEvent(event);
}

} // namespace tepali
