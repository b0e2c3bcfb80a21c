/*
 * Draws a check box as a sliding switch and gives it matching geometry, while the checked state
 * and its signals stay with QCheckBox. Layouts ask the size hints and the height for a width,
 * which reserve the same track width and gap that painting keeps free beside the text. A change to
 * one has to be made in the other, or the text is measured for a different room than it is drawn
 * in.
 */
#include "tepali_ui/widgets/tepali_switch.h"

#include <algorithm>

#include <QPainter>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

constexpr int kTrackWidth = 52;
constexpr int kTrackHeight = 32;
constexpr int kKnob = 24;
constexpr int kSwitchGap = 12;
/// A finger's reach, whatever the text.
constexpr int kMinHeight = 48;
constexpr qreal kDisabledOpacity = 0.45;

} // namespace

TepaliSwitch::TepaliSwitch(const QString& text, QWidget* parent)
    : QCheckBox(text, parent) {
    setCursor(Qt::PointingHandCursor);
    // A long text wraps rather than widen its row past a narrow window.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

bool TepaliSwitch::hasHeightForWidth() const {
    return !text().isEmpty();
}

// Wraps the text in the room left of the track: a width of 200 leaves 200 - 52 - 12 = 136. The
// floor of 1 keeps that room positive when the width is smaller than the track and gap.
int TepaliSwitch::heightForWidth(int width) const {
    const int room = std::max(1, width - kTrackWidth - kSwitchGap);
    const int lines =
        fontMetrics().boundingRect(QRect(0, 0, room, QWIDGETSIZE_MAX), Qt::TextWordWrap, text()).height();
    return std::max(kMinHeight, lines);
}

QSize TepaliSwitch::sizeHint() const {
    const QFontMetrics metrics(font());
    const int textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text()) + kSwitchGap;
    return {textWidth + kTrackWidth, std::max(kMinHeight, metrics.height())};
}

// Leaves the text out, so a layout may squeeze the switch and wrap its text.
QSize TepaliSwitch::minimumSizeHint() const {
    return {kTrackWidth, kMinHeight};
}

// The check box's own hit area follows the style's indicator and label, not the track painted here
// at the right.
bool TepaliSwitch::hitButton(const QPoint& position) const {
    return rect().contains(position);
}

void TepaliSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(kDisabledOpacity);
    }
    const QRectF track(width() - kTrackWidth, (height() - kTrackHeight) / 2.0, kTrackWidth, kTrackHeight);
    if (!text().isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        const QRect room(0, 0, std::max(0, static_cast<int>(track.left()) - kSwitchGap), height());
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text());
    }
    const bool on = isChecked();
    const QRectF ring = track.adjusted(-4, -4, 4, 4);
    paintFocusRing(painter, *this, ring, ring.height() / 2);
    painter.setPen(on ? Qt::NoPen : QPen(QColor::fromRgba(TepaliColors::kMuted), 2));
    painter.setBrush(on ? QColor::fromRgba(TepaliColors::kBrandPurple)
                        : QColor::fromRgba(TepaliColors::kHairline));
    // Half of the 2-pixel outline falls outside the shape, so the off track shrinks by 1 on each
    // side to stay within its rectangle.
    const QRectF inner = on ? track : track.adjusted(1, 1, -1, -1);
    painter.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
    const qreal inset = (kTrackHeight - kKnob) / 2.0;
    // With an inset of (32 - 24) / 2 = 4, the knob starts 4 from the track's left when off and 52
    // - 4 - 24 = 24 from it when on.
    const qreal knobLeft = on ? track.right() - inset - kKnob : track.left() + inset;
    painter.setPen(on ? Qt::NoPen : QPen(QColor::fromRgba(TepaliColors::kMuted), 1));
    painter.setBrush(on ? QColor::fromRgba(TepaliColors::kSurface) : QColor::fromRgba(TepaliColors::kMuted));
    const QRectF knob(knobLeft, track.top() + inset, kKnob, kKnob);
    // Off, the knob shrinks from 24 to 16 around the same centre.
    painter.drawEllipse(on ? knob : knob.adjusted(4, 4, -4, -4));
}

} // namespace tepali
