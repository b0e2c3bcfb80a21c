#include "apps/tepali_pos/common/row_chip.h"

#include <algorithm>
#include <utility>

#include <QFontMetrics>
#include <QPainter>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

constexpr int kSmallestPixels = 9;

/// The room of a label inside a chip of `size`.
QRect labelRoom(const QRect& chip) {
    return chip.adjusted(Space::xs, 0, -Space::xs, 0);
}

/// How a label of a chip that takes `lines` lines at the most is drawn.
int placing(int lines) {
    return lines > 1 ? Qt::AlignCenter | Qt::TextWordWrap : Qt::AlignCenter;
}

/// Whether `text` in `font` fits `width` in at most `lines` lines, broken between words only, as it
/// is drawn.
bool fits(const QFont& font, const QString& text, int width, int lines) {
    const QFontMetrics metrics(font);
    if (lines == 1) {
        return metrics.horizontalAdvance(text) <= width;
    }
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, width, (lines + 1) * metrics.lineSpacing()), placing(lines), text);
    return needed.width() <= width && needed.height() <= lines * metrics.lineSpacing();
}

} // namespace

RowChip::RowChip(const QString& text, QStringList row, int lines, QWidget* parent)
    : QAbstractButton(parent)
    , m_row(std::move(row))
    , m_lines(lines) {
    setText(text);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFont(textFont(TextRole::bodyHeavy));
    setMinimumHeight(kTouchTarget);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize RowChip::sizeHint() const {
    return {kTouchTarget, kTouchTarget};
}

QFont RowChip::labelFont() const {
    // Fitted to the narrowest chip of the row: an equal share of a row differs by a pixel from chip to
    // chip, and fitted to its own width each chip could take another size.
    int width = labelRoom(rect()).width();
    for (const RowChip* chip : rowChips()) {
        width = std::min(width, labelRoom(chip->rect()).width());
    }
    QFont fitted = textFont(TextRole::bodyHeavy);
    while (fitted.pixelSize() > kSmallestPixels &&
           !std::all_of(m_row.cbegin(), m_row.cend(),
                        [&](const QString& label) { return fits(fitted, label, width, m_lines); })) {
        fitted.setPixelSize(fitted.pixelSize() - 1);
    }
    return fitted;
}

void RowChip::resizeEvent(QResizeEvent*) {
    // The font says what the chip shows, for whoever measures its text; the last chip of the row to
    // take its share sets the row's. Drawn in `labelFont` all the same: a style sheet polishing the
    // chip again (as `setFieldError` does) gives it back the font it had.
    setFont(labelFont());
    for (RowChip* chip : rowChips()) {
        chip->setFont(chip->labelFont());
    }
}

QList<RowChip*> RowChip::rowChips() const {
    QList<RowChip*> row;
    if (const QWidget* parent = parentWidget()) {
        row = parent->findChildren<RowChip*>(Qt::FindDirectChildrenOnly);
        row.removeIf([this](const RowChip* chip) { return chip->m_row != m_row; });
    }
    return row;
}

void RowChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool chosen = isChecked();
    QRgb border = chosen ? TepaliColors::kBrandPurple : TepaliColors::kHairline;
    if (property("error").toBool()) {
        border = TepaliColors::kDanger;
    }
    painter.setPen(QPen(QColor::fromRgba(border), 2));
    painter.setBrush(QColor::fromRgba(chosen ? TepaliColors::kBrandPurple : TepaliColors::kSurface));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), Radius::m, Radius::m);
    painter.setPen(QColor::fromRgba(chosen ? TepaliColors::kSurface : TepaliColors::kInk));
    painter.setFont(labelFont());
    painter.drawText(labelRoom(rect()), placing(m_lines), text());
}

} // namespace tepali
