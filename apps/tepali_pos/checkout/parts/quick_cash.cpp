/*
 * Offers the draft's suggested cash amounts as a row of equal buttons. `showDraft` matches the
 * number of buttons to the offers, fills them in and then picks one font size for the whole row; a
 * resize picks the size again. A tap sends out the button's amount, and the choice appears when
 * the next draft marks that offer as chosen.
 */
#include "apps/tepali_pos/checkout/parts/quick_cash.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPainter>

#include "apps/tepali_pos/checkout/parts/kept_rows.h"
#include "apps/tepali_pos/checkout/parts/shown_part.h"
#include "apps/tepali_pos/common/fitting_label.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

QuickCashButton::QuickCashButton(QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFont(textFont(TextRole::bodyHeavy));
    setMinimumHeight(50);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The amount and the key are set outside the label's test, since "Exacto" stays the same word
// while the bill's amount changes.
void QuickCashButton::showOffer(const QuickCash& offer) {
    const QString label = offer.exact ? QStringLiteral("Exacto") : offer.amount.format();
    m_amount = offer.amount;
    setObjectName(QStringLiteral("rapido-") + offer.amount.toInput());
    if (label != text()) {
        setText(label);
        setAccessibleName(label);
        // The size hint depends on the text, so the layout has to ask again when it changes.
        updateGeometry();
    }
    setChecked(offer.chosen);
    // Painting reads `m_selected` and not the checked state, so a tap alone never draws the button
    // as chosen.
    if (m_selected != offer.chosen) {
        m_selected = offer.chosen;
        update();
    }
}

QSize QuickCashButton::sizeHint() const {
    return {QFontMetrics(font()).horizontalAdvance(text()) + 16, 50};
}

void QuickCashButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = m_selected ? 1.5 : 1.0;
    painter.setPen(
        QPen(QColor::fromRgba(m_selected ? TepaliColors::kBrandPurple : TepaliColors::kHairline), border));
    painter.setBrush(QColor::fromRgba(m_selected ? TepaliColors::kBrandTint : TepaliColors::kSurface));
    // Drawn in by half the pen, 0.75 when chosen and 0.5 otherwise, so that the border is not cut
    // at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2),
                            Radius::m, Radius::m);
    painter.setPen(QColor::fromRgba(m_selected ? TepaliColors::kBrandPurple : TepaliColors::kInk));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
    paintFocusRing(painter, *this, rect(), Radius::m);
}

QuickCashOffers::QuickCashOffers(QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("montos-rapidos"));
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(Space::s);
}

void QuickCashOffers::showDraft(const PaymentDraft& draft) {
    const QList<QuickCash> offers = draft.quickCash();
    // The maker ignores the index: a kept button may be given another offer later, so the click
    // reads `amount()` at that moment instead of holding on to a value.
    keepRows(m_buttons, offers.size(), [this](qsizetype) {
        auto* button = new QuickCashButton;
        connect(button, &QAbstractButton::clicked, this, [this, button] {
            // The draft, not the tap, says which amount is chosen.
            button->setChecked(!button->isChecked());
            Q_EMIT amountChosen(button->amount());
        });
        m_row->addWidget(button, 1);
        return button;
    });
    for (qsizetype i = 0; i < offers.size(); ++i) {
        m_buttons[i]->showOffer(offers[i]);
    }
    // Has to follow the loop above, as it measures the texts just set.
    _fitLabels();
    showPart(this, !offers.isEmpty());
}

void QuickCashOffers::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _fitLabels();
}

// Finds the largest size at which the longest label still fits, and gives it to all the buttons so
// that the row looks even.
void QuickCashOffers::_fitLabels() {
    if (m_buttons.isEmpty()) {
        return;
    }
    // The buttons share the row equally; a bill of thousands on a phone would cut its amounts.
    const qsizetype count = m_buttons.size();
    // What one button has for its text: with four buttons, three gaps come off the width, a
    // quarter of the rest is taken, and the padding on both sides comes off that. The return above
    // keeps `count` from being zero.
    const int room = static_cast<int>((width() - m_row->spacing() * (count - 1)) / count) - 2 * Space::xs;
    // Starts from the full size each time and not from the buttons' present font, so that labels
    // grow back when the row widens or the amounts get shorter.
    QFont font = textFont(TextRole::bodyHeavy);
    const auto fits = [&](const QFont& tried) {
        const QFontMetrics metrics(tried);
        return std::all_of(m_buttons.begin(), m_buttons.end(), [&](const QuickCashButton* button) {
            return metrics.size(0, button->text()).width() <= room;
        });
    };
    // Ends at the smallest size allowed even if a label is still too wide there.
    while (font.pixelSize() > FittingLabel::kSmallestPixels && !fits(font)) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    for (QuickCashButton* button : m_buttons) {
        // A button already at that size is left alone, so a resize that alters nothing sets off no
        // font changes.
        if (button->font().pixelSize() != font.pixelSize()) {
            button->setFont(font);
        }
    }
}

} // namespace tepali
