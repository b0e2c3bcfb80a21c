/*
 * Shares one row between the change box and the main button by measuring the width each needs at a
 * given font size. `setGeometry` gets the button's width from `buttonWidthIn`, leaves the rest to
 * the change and then has the button's label fitted. The size hints add up the same measures, at
 * the largest sizes for the preferred width and the smallest for the minimum.
 */
#include "apps/tepali_pos/checkout/parts/change_beside_button.h"

#include <algorithm>

#include <QPushButton>
#include <QWidgetItem>

#include "apps/tepali_pos/checkout/parts/change_box.h"
#include "apps/tepali_pos/common/fitting_label.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

ChangeBesideButton::ChangeBesideButton(ChangeBox* change, QPushButton* button, QWidget* parent)
    : QLayout(parent)
    , m_change(change)
    , m_button(button) {
    addWidget(change);
    addWidget(button);
}

ChangeBesideButton::~ChangeBesideButton() {
    // The items are this layout's to delete; deleting one does not delete its widget.
    qDeleteAll(m_items);
}

void ChangeBesideButton::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* ChangeBesideButton::itemAt(int index) const {
    // `value` gives null outside the list, which is how Qt finds the end of a layout.
    return m_items.value(index);
}

QLayoutItem* ChangeBesideButton::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int ChangeBesideButton::count() const {
    return static_cast<int>(m_items.size());
}

QSize ChangeBesideButton::sizeHint() const {
    const int width = m_change->widthAt(m_change->largestPixels()) + spacing() +
                      filledButtonWidth(*m_button, kFilledLabelPixels, false);
    const int height = std::max(m_change->sizeHint().height(), m_button->sizeHint().height());
    const QMargins margins = contentsMargins();
    return QSize(width, height).grownBy(margins);
}

QSize ChangeBesideButton::minimumSize() const {
    const int width = m_change->widthAt(FittingLabel::kSmallestPixels) + spacing() +
                      filledButtonWidth(*m_button, kFilledLabelSmallestPixels, true);
    const int height = std::max(m_change->minimumSizeHint().height(), m_button->minimumSizeHint().height());
    return QSize(width, height).grownBy(contentsMargins());
}

int ChangeBesideButton::buttonWidthIn(int width) const {
    // The label's sizes in the order `fitFilledLabel` tries them.
    for (const bool tight : {false, true}) {
        for (int pixels = kFilledLabelPixels; pixels >= kFilledLabelSmallestPixels; --pixels) {
            const int button = filledButtonWidth(*m_button, pixels, tight);
            // The change is not asked to read larger than its own font: with the label at 18 and a
            // largest size of 16, it is measured at 16.
            const int reads = std::min(pixels, m_change->largestPixels());
            if (m_change->widthAt(reads) <= width - spacing() - button) {
                return button;
            }
        }
    }
    // No pair of sizes fits, so the change keeps its smallest width and the button gets what is
    // left, or zero.
    return std::max(0, width - spacing() - m_change->widthAt(FittingLabel::kSmallestPixels));
}

void ChangeBesideButton::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect row = rect.marginsRemoved(contentsMargins());
    const int button = buttonWidthIn(row.width());
    m_change->setGeometry(QRect(row.left(), row.top(), row.width() - spacing() - button, row.height()));
    // `right()` is one less than left plus width: in a row from 0, 300 wide, a button of 120
    // starts at 299 + 1 - 120 = 180.
    m_button->setGeometry(QRect(row.right() + 1 - button, row.top(), button, row.height()));
    fitFilledLabel(m_button);
}

} // namespace tepali
