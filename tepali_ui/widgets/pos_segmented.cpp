/*
 * Shows a row of segments with a marker that slides behind the selected one. A click only emits
 * the segment's value; nothing moves until the owner calls setSelected, which finds the index,
 * updates the buttons and places or animates the marker. The buttons get their geometry in
 * resizeEvent, and markerRect gives the marker's place to both paths. The control paints the
 * outline, the marker lies over it, and the buttons on top paint nothing but their labels.
 */
#include "tepali_ui/widgets/pos_segmented.h"

#include <QAbstractButton>
#include <QPainter>

#include "tepali_ui/widgets/pos_segmented_accessible.h"
#include "tepali_ui/theme/pos_style.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/selection_progress.h"
#include "tepali_ui/widgets/placed_by_hand.h"

namespace tepali {

namespace {

constexpr int kInner = 3;
constexpr int kSidePadding = 16;

QFont segmentFont() {
    return textFont(TextRole::bodyStrong);
}

/// The sliding marker: a brand-purple stadium.
class SegmentMarker : public QWidget {
public:
    explicit SegmentMarker(QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("marca-segmento"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(TepaliColors::kBrandPurple));
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
};

} // namespace

/// One segment: its label, white over the marker and grey otherwise, scaled down to fit.
class SegmentButton : public QAbstractButton {
public:
    SegmentButton(const PosSegment& segment, QWidget* parent)
        : QAbstractButton(parent)
        , m_selection(this, PosStyle::motion(), QEasingCurve::OutCubic) {
        setText(segment.label);
        setAccessibleName(segment.label);
        if (!segment.key.isEmpty()) {
            setObjectName(segment.key);
        }
        setCheckable(true);
        // An exclusive button refuses to be unchecked while it is the checked one, which
        // setSelected needs when no segment matches.
        setAutoExclusive(false);
        setCursor(Qt::PointingHandCursor);
        setFont(segmentFont());
    }

    void setSelected(bool selected) {
        setChecked(selected);
        m_selection.setSelected(selected);
        update();
    }

    int labelWidth() const { return fontMetrics().horizontalAdvance(text()); }

protected:
    // A click would otherwise toggle the checked state. Left empty, that state follows setSelected
    // alone, and clicked is still emitted, on the selected segment too.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent*) override {
        const QColor color =
            TepaliColors::blend(QColor::fromRgba(TepaliColors::kMuted),
                                QColor::fromRgba(TepaliColors::kSurface), m_selection.value());
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QRectF room = QRectF(rect()).adjusted(kSidePadding, 0, -kSidePadding, 0);
        // Only ever shrinks the label: one 120 wide in a segment 112 wide has 112 - 32 = 80 of
        // room, so it is drawn at 80 / 120, about 0.67.
        const qreal fit = labelWidth() > room.width() ? room.width() / labelWidth() : 1.0;
        painter.translate(room.center());
        painter.scale(fit, fit);
        painter.setPen(color);
        // The origin is now the middle of the room, so the rectangle is laid evenly around it,
        // with one unit of slack on either side of the text.
        painter.drawText(QRectF(-labelWidth() / 2.0 - 1, -height() / 2.0, labelWidth() + 2, height()),
                         Qt::AlignCenter, text());
    }

private:
    SelectionProgress m_selection;
};

// m_slide takes m_marker as its target, so m_marker has to stay declared before it in the class.
PosSegmented::PosSegmented(QList<PosSegment> segments, const QVariant& selected, bool expand, QWidget* parent)
    : QWidget(parent)
    , m_segments(std::move(segments))
    , m_expand(expand)
    , m_marker(new SegmentMarker(this))
    , m_slide(new QPropertyAnimation(m_marker, "geometry", this)) {
    // It places each of its children itself.
    setLaysOutChildren(this);
    // Comes before the buttons are made, so the factory is in place whenever assistive technology
    // first asks about one.
    installSegmentedAccessibility();
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    for (const PosSegment& segment : m_segments) {
        auto* button = new SegmentButton(segment, this);
        connect(button, &QAbstractButton::clicked, this,
                [this, value = segment.value] { Q_EMIT changed(value); });
        m_buttons.append(button);
    }
    setSizePolicy(expand ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // No segment was selected before this, so the marker is placed without a slide; resizeEvent
    // places it again once the control has its real size.
    setSelected(selected);
}

QSize PosSegmented::sizeHint() const {
    int widest = 0;
    for (const SegmentButton* button : m_buttons) {
        // Labels 40, 60 and 50 wide make every segment 60 + 32 = 92 wide, and the hint 3 x 92 + 6
        // = 282.
        widest = std::max(widest, button->labelWidth() + 2 * kSidePadding);
    }
    return QSize(static_cast<int>(widest * m_buttons.size()) + 2 * kInner, kTouchTarget);
}

QSize PosSegmented::minimumSizeHint() const {
    if (!m_expand) {
        return sizeHint();
    }
    // Counts the padding alone and no label: three segments can go down to 3 x 32 + 6 = 102.
    return QSize(static_cast<int>(m_buttons.size()) * 2 * kSidePadding + 2 * kInner, sizeHint().height());
}

QRect PosSegmented::rowRect() const {
    return rect().adjusted(kInner, kInner, -kInner, -kInner);
}

QRect PosSegmented::markerRect(int index) const {
    const QRect row = rowRect();
    const int count = static_cast<int>(m_buttons.size());
    const int width = row.width() / std::max(1, count);
    // Alignment 2i / (n - 1) - 1 runs from the left edge (-1) to the right edge (+1).
    const qreal alignment = count > 1 ? 2.0 * index / (count - 1) - 1 : 0;
    // In a row 300 wide with three segments the marker is 100 wide; index 1 has alignment 0, which
    // puts it (300 - 100) x 1 / 2 = 100 from the row's left.
    const int left = row.left() + qRound((row.width() - width) * (alignment + 1) / 2);
    return QRect(left, row.top(), width, row.height());
}

void PosSegmented::setSelected(const QVariant& selected) {
    int index = -1;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        if (m_segments[i].value == selected) {
            index = static_cast<int>(i);
            break;
        }
    }
    const int previous = m_selected;
    m_selected = index;
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setSelected(i == index);
    }
    // Comes before the early return, so that a slide still running does not go on moving a hidden
    // marker.
    m_slide->stop();
    m_marker->setVisible(index >= 0);
    if (index < 0) {
        return;
    }
    const std::chrono::milliseconds duration = PosStyle::motion();
    if (previous < 0 || duration.count() == 0 || !isVisible()) {
        m_marker->setGeometry(markerRect(index));
        return;
    }
    m_slide->setDuration(static_cast<int>(duration.count()));
    // Starts from where the marker is now, which may be between two segments, so a change in the
    // middle of a slide carries on without a jump.
    m_slide->setStartValue(m_marker->geometry());
    m_slide->setEndValue(markerRect(index));
    m_slide->start();
}

void PosSegmented::resizeEvent(QResizeEvent*) {
    // The marker sits inside the outline, but a segment takes the whole height: a finger's reach.
    const QRect row = rowRect();
    const int count = static_cast<int>(m_buttons.size());
    for (int i = 0; i < count; ++i) {
        // Multiplying before dividing spreads the remainder and lets neighbours share an edge: a
        // row 100 wide in three has its edges at 0, 33, 66 and 100.
        const int left = row.left() + row.width() * i / count;
        const int right = row.left() + row.width() * (i + 1) / count;
        m_buttons[i]->setGeometry(left, 0, right - left, height());
    }
    // A running slide is heading for a place worked out from the old size, so it is dropped and
    // the marker set at its new place.
    m_slide->stop();
    if (m_selected >= 0) {
        m_marker->setGeometry(markerRect(m_selected));
    }
    m_marker->lower();
}

void PosSegmented::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a unit in on each side, the whole width of the 1-wide outline falls inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor::fromRgba(TepaliColors::kHairline), 1));
    painter.setBrush(QColor::fromRgba(TepaliColors::kSurface));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

} // namespace tepali
