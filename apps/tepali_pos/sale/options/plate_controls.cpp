/*
 * Draws the two-way switch between equal and differing plates, and the chips that stand for single
 * plates. Segments and chips paint themselves from a selection their owner hands in; a tap
 * restores that state and merely calls back. The owner therefore has to answer with setSplit or
 * setMarks, or nothing changes on screen. A chip also holds two icons in one spot and shows
 * whichever fits its completeness. Text width, offsets and mark size are shared between layout,
 * size hint and painting, so they have to change together.
 */
#include "apps/tepali_pos/sale/options/plate_controls.h"

#include <QHBoxLayout>
#include <QPainter>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/widgets/placed_by_hand.h"

namespace tepali {

namespace {

constexpr int kTrackPadding = Space::xs;
constexpr int kMarkSize = 18;
constexpr int kPlateChipHeight = kTouchTarget;

/// Where a segment draws itself: inside the track's padding. The segment itself takes the track's
/// whole height, so that a finger anywhere on the track lands on one.
QRectF drawnSegment(const QWidget* segment) {
    return QRectF(segment->rect()).adjusted(0, kTrackPadding, 0, -kTrackPadding);
}

QFont labelFont() {
    return textFont(TextRole::bodyHeavy);
}

QColor missingMark(bool tried) {
    return QColor::fromRgba(colorsOf(tried ? Tone::danger : Tone::warning).accent);
}

} // namespace

ModeSegment::ModeSegment(const QString& label, bool selected, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent)
    , m_selected(selected) {
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    setChecked(selected);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(ModeSwitch::kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A checkable button has already flipped its checked state when clicked arrives. Putting
    // m_selected back first keeps the state in step with the painting, until the callback leads to
    // setSelected.
    connect(this, &QAbstractButton::clicked, this, [this, onTap = std::move(onTap)] {
        setChecked(m_selected);
        onTap();
    });
}

void ModeSegment::setSelected(bool selected) {
    m_selected = selected;
    setChecked(selected);
    update();
}

QSize ModeSegment::sizeHint() const {
    // 32 leaves 16 pixels each side of the label; painting accepts as little as 16 in total before
    // it shrinks the font.
    return {QFontMetrics(labelFont()).horizontalAdvance(text()) + 32, ModeSwitch::kHeight};
}

void ModeSegment::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected) {
        // The half-pixel inset keeps the whole 1-pixel outline inside the segment, since a pen is
        // centred on its path.
        painter.setPen(QPen(QColor::fromRgba(TepaliColors::kHairline), 1));
        painter.setBrush(QColor::fromRgba(TepaliColors::kSurface));
        painter.drawRoundedRect(drawnSegment(this).adjusted(0.5, 0.5, -0.5, -0.5), Radius::sm, Radius::sm);
    }
    if (hasFocus()) {
        painter.setPen(QPen(QColor::fromRgba(TepaliColors::kBrandPurple), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(drawnSegment(this).adjusted(1, 1, -1, -1), Radius::sm, Radius::sm);
    }
    QFont font = labelFont();
    const int room = width() - 16;
    const int wanted = QFontMetrics(font).horizontalAdvance(text());
    // A label too wide for its segment gets a proportionally smaller font, never under 9 pixels:
    // at 16 pixels, 120 wanted and 90 available give 16 * 90 / 120 = 12. Multiplying before
    // dividing matters, as 90 / 120 alone is 0 in integers. With no room at all the font stays as
    // it is.
    if (wanted > room && room > 0) {
        font.setPixelSize(std::max(9, font.pixelSize() * room / wanted));
    }
    painter.setFont(font);
    painter.setPen(m_selected ? QColor::fromRgba(TepaliColors::kBrandPurple)
                              : QColor::fromRgba(TepaliColors::kMuted));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

ModeSwitch::ModeSwitch(bool split, std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("modo-platos"));
    auto* row = new QHBoxLayout(this);
    // No vertical margin here: the segments reach the track's full height and inset only their
    // drawing.
    row->setContentsMargins(kTrackPadding, 0, kTrackPadding, 0);
    row->setSpacing(Space::xs);
    // Each segment reports its own fixed value, so tapping the one already selected calls
    // onChanged again with the current mode. Adding them to the row makes the switch their parent.
    m_same = new ModeSegment(QStringLiteral("Todos iguales"), !split, [onChanged] { onChanged(false); });
    m_same->setObjectName(QStringLiteral("modo-iguales"));
    m_apart = new ModeSegment(QStringLiteral("Distinto c/u"), split, [onChanged] { onChanged(true); });
    m_apart->setObjectName(QStringLiteral("modo-distinto"));
    row->addWidget(m_same, 1);
    row->addWidget(m_apart, 1);
    setMaximumWidth(460);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Sets both segments from one flag, so exactly one is selected. It doesn't call onChanged, because
// setChecked emits no clicked signal; an owner can call it from within that callback.
void ModeSwitch::setSplit(bool split) {
    m_same->setSelected(!split);
    m_apart->setSelected(split);
}

void ModeSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(TepaliColors::kSoftFill));
    painter.drawRoundedRect(QRectF(rect()), Radius::control, Radius::control);
}

PlateChip::PlateChip(int number, bool selected, bool complete, bool tried, std::function<void()> onTap,
                     QWidget* parent)
    : QAbstractButton(parent)
    , m_number(number)
    , m_done(new IconView(TepaliIcon::checkCircle, kMarkSize, QColor::fromRgba(TepaliColors::kSuccess), this))
    , m_missing(new IconView(TepaliIcon::error, kMarkSize, missingMark(false), this)) {
    // It places each of its children itself.
    setLaysOutChildren(this);
    setObjectName(QStringLiteral("plato-%1").arg(number));
    setText(QStringLiteral("Plato %1").arg(number));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(kPlateChipHeight);
    // As in ModeSegment, the automatic toggle is undone before the callback runs.
    connect(this, &QAbstractButton::clicked, this, [this, onTap = std::move(onTap)] {
        setChecked(m_selected);
        onTap();
    });
    const int textWidth = QFontMetrics(labelFont()).horizontalAdvance(text());
    for (IconView* mark : {m_done, m_missing}) {
        // Without this a press on the icon would go to the icon instead of the chip beneath it.
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Both marks share one place, right after the text: a 50-pixel label puts them at x = 16 +
        // 50 + 6 = 72. The position is set only here, so it relies on the text and font staying
        // the same.
        mark->move(16 + textWidth + 6, (kPlateChipHeight - kMarkSize) / 2);
    }
    // Comes last because setMarks builds the marks' keys from the object name set above.
    setMarks(selected, complete, tried);
}

void PlateChip::setMarks(bool selected, bool complete, bool tried) {
    m_selected = selected;
    setChecked(selected);
    setAccessibleName(QStringLiteral("Plato %1: ").arg(m_number) +
                      (complete ? QStringLiteral("listo") : QStringLiteral("falta elegir")));
    // Only the mark shown answers to its key.
    const QString name = objectName();
    m_done->setObjectName(complete ? name + QStringLiteral("-listo") : QString());
    m_done->setVisible(complete);
    m_missing->setObjectName(complete ? QString() : name + QStringLiteral("-falta"));
    // Only the missing mark depends on tried; a complete plate looks the same either way.
    m_missing->setColor(missingMark(tried));
    m_missing->setVisible(!complete);
    update();
}

QSize PlateChip::sizeHint() const {
    // Follows the marks' placement and adds 14 at the right: a 50-pixel label gives 16 + 50 + 6 +
    // 18 + 14 = 104.
    return {16 + QFontMetrics(labelFont()).horizontalAdvance(text()) + 6 + kMarkSize + 14, kPlateChipHeight};
}

void PlateChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal borderWidth = m_selected ? 2 : 1.5;
    painter.setPen(QPen(m_selected ? QColor::fromRgba(TepaliColors::kBrandPurple)
                                   : QColor::fromRgba(TepaliColors::kHairline),
                        borderWidth));
    painter.setBrush(m_selected ? QColor::fromRgba(TepaliColors::kBrandTint)
                                : QColor::fromRgba(TepaliColors::kSurface));
    // Half the border width keeps the stroke within the widget: 1 when selected, 0.75 otherwise.
    const qreal inset = borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // A radius of half the height rounds the ends into a pill.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setFont(labelFont());
    painter.setPen(m_selected ? QColor::fromRgba(TepaliColors::kBrandPurple)
                              : QColor::fromRgba(TepaliColors::kInk));
    painter.drawText(QRect(16, 0, width() - 16, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace tepali
