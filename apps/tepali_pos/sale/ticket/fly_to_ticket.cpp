/*
 * Animates the adding of a product: a chip crosses the window along an arc, and a wrapped widget
 * swells for a moment. launch() makes a FlightLayer as a child of the window; its clock moves the
 * chip, and its end comes back through _land(), which takes the chip off the list before running
 * the landing action. That list decides who may land: a chip dropped from it ends in silence. The
 * bump half knows nothing of flights; a landing action can join the two by bumping the signal a
 * TicketBump listens to.
 */
#include "apps/tepali_pos/sale/ticket/fly_to_ticket.h"

#include <algorithm>
#include <cmath>

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "apps/tepali_pos/common/network_image.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/soft_shadow.h"

namespace tepali {

namespace {

constexpr qreal kChipSide = 52;
constexpr qreal kMinLift = 32;
constexpr qreal kMaxLift = 140;

// Goes through QRectF because QRect::center() works on whole pixels: a 52 wide rectangle at 0 has
// its centre at 26 here, at 25 there.
QPointF centreOf(const QRect& rect) {
    return QRectF(rect).center();
}

} // namespace

std::optional<QRect> globalRectOf(const QWidget* widget) {
    if (widget == nullptr || !widget->isVisible()) {
        return std::nullopt;
    }
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

qreal flightLift(QPointF from, QPointF to) {
    const QPointF d = to - from;
    return std::clamp(std::hypot(d.x(), d.y()) / 4, kMinLift, kMaxLift);
}

FlightPose flightPoseAt(QPointF from, QPointF to, qreal t) {
    // The curve passes halfway between the control point and the middle of its ends, so the chip
    // climbs half the lift: from (0, 500) to (400, 500) the lift is 100, the control point lies at
    // y 400 and the chip peaks at y 450.
    const QPointF control((from.x() + to.x()) / 2,
                          std::max(0.0, std::min(from.y(), to.y()) - flightLift(from, to)));
    const qreal u = 1 - t;
    FlightPose pose;
    pose.centre = u * u * from + 2 * u * t * control + t * t * to;
    pose.scale = 1 - 0.6 * t;
    // Full until 0.7, then linear: at 0.85 it is 1 - 0.15 / 0.3 = 0.5. The max keeps rounding at
    // the end from giving an opacity below 0.
    pose.opacity = t <= 0.7 ? 1.0 : std::max(0.0, 1 - (t - 0.7) / 0.3);
    return pose;
}

/// Draws its widget scaled around the centre, also beyond the widget's own rectangle.
class BumpEffect : public QGraphicsEffect {
public:
    explicit BumpEffect(qreal peak)
        : m_peak(peak) {}

    void setScale(qreal scale) {
        m_scale = scale;
        update();
    }
    qreal scale() const { return m_scale; }

    // Grows by the peak and not by the current scale, so the bounds stay the same during a pulse
    // and setScale() needs only a repaint. With a peak of 1.08 a 100 wide widget gets 108,
    // centred; a peak below 1 still keeps the full size.
    QRectF boundingRectFor(const QRectF& rect) const override {
        const qreal grow = std::max(1.0, m_peak);
        QRectF grown(0, 0, rect.width() * grow, rect.height() * grow);
        grown.moveCenter(rect.center());
        return grown;
    }

protected:
    void draw(QPainter* painter) override {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        // The pixmap counts device pixels while the painter works in logical ones: 200 pixels at a
        // ratio of 2 make a box 100 wide. Without the division the scaling would turn around the
        // wrong centre.
        const QRectF box(offset, QSizeF(pixmap.size()) / pixmap.devicePixelRatio());
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(box.center());
        painter->scale(m_scale, m_scale);
        painter->translate(-box.center());
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    qreal m_peak;
    qreal m_scale = 1;
};

TicketBump::TicketBump(TicketBumpSignal* signal, qreal peak, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_peak(peak)
    , m_child(child)
    , m_clock(new QVariantAnimation(this)) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(child);
    m_clock->setStartValue(0.0);
    m_clock->setEndValue(1.0);
    m_clock->setDuration(kDurationMs);
    connect(m_clock, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (m_effect != nullptr) {
            m_effect->setScale(scaleAt(m_peak, value.toReal()));
        }
    });
    connect(m_clock, &QVariantAnimation::finished, this, [this] {
        // Idle, the child draws straight to the window: the effect costs a pixmap a frame.
        m_effect = nullptr;
        // This deletes the effect, which the widget owns, so the pointer is cleared before it and
        // the next bump makes a new one.
        setGraphicsEffect(nullptr);
    });
    setSignal(signal);
}

// With a peak of 1.08, t = 0.25 is halfway up and the ease-out gives 0.875 of the rise, 1.07; t =
// 0.75 has lost 0.125 of it and gives 1.07 again. Both branches meet at the peak.
qreal TicketBump::scaleAt(qreal peak, qreal t) {
    if (t <= 0.5) {
        return 1 + (peak - 1) * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t / 0.5);
    }
    return peak - (peak - 1) * QEasingCurve(QEasingCurve::InCubic).valueForProgress((t - 0.5) / 0.5);
}

void TicketBump::setSignal(TicketBumpSignal* signal) {
    if (signal == m_signal && (signal == nullptr || m_listening)) {
        return;
    }
    // The old connection goes before the new one is made, so the widget answers to one signal at a
    // time. On the first call the connection is empty and this does nothing.
    disconnect(m_listening);
    m_signal = signal;
    if (signal != nullptr) {
        m_listening = connect(signal, &TicketBumpSignal::bumped, this, &TicketBump::bump);
    }
}

qreal TicketBump::scale() const {
    return m_effect != nullptr ? m_effect->scale() : 1.0;
}

void TicketBump::bump() {
    ++m_pulses;
    if (m_effect == nullptr) {
        m_effect = new BumpEffect(m_peak);
        setGraphicsEffect(m_effect);
    }
    // start() does nothing on a running animation, so the stop is what restarts a pulse. Stopping
    // midway does not emit finished, so the effect set above stays in place.
    m_clock->stop();
    m_clock->start();
}

/// One flight: a layer over the whole window, deaf to the pointer, that draws the chip where the
/// arc puts it on each frame.
class FlightLayer : public QWidget {
public:
    // The layer belongs to the window and dies with it. `target` must hold a callable, since each
    // frame calls it; both rectangles are in screen coordinates.
    FlightLayer(QWidget* window, QRect from, QRect to, std::function<std::optional<QRect>()> target,
                std::optional<QString> photo)
        : QWidget(window)
        , m_from(from)
        , m_to(to)
        , m_target(std::move(target))
        , m_clock(new QVariantAnimation(this)) {
        setObjectName(QStringLiteral("vuelo-al-ticket"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QString());
        setGeometry(window->rect());
        window->installEventFilter(this);
        if (photo) {
            m_photo = new NetworkImage(QString(), Radius::m, this);
            // The photo is 48 a side, the chip less a border of 2 on each edge. The widget stays
            // hidden: it only loads the image, which is grabbed once into the pixmap that
            // paintEvent draws.
            m_photo->setFixedSize(static_cast<int>(kChipSide) - 4, static_cast<int>(kChipSide) - 4);
            m_photo->hide();
            m_photo->setAddress(photo);
            connect(m_photo, &NetworkImage::settled, this, [this] {
                if (m_photo->loaded()) {
                    m_picture = m_photo->grab();
                }
            });
        }
        m_clock->setStartValue(0.0);
        m_clock->setEndValue(1.0);
        m_clock->setDuration(TicketFlights::kDurationMs);
        m_clock->setEasingCurve(QEasingCurve::InOutCubic);
        connect(m_clock, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_t = value.toReal();
            // While the target has no rectangle the chip keeps heading for the last known one, or
            // for the fallback point it was launched with.
            if (const std::optional<QRect> now = m_target()) {
                m_to = *now;
            }
            update();
        });
        connect(m_clock, &QVariantAnimation::finished, this, [this] {
            if (m_onDone) {
                // The callback is moved to a local first: it runs once, and what it captured stays
                // alive until it returns even if it starts or drops other flights.
                const std::function<void()> done = std::move(m_onDone);
                m_onDone = nullptr;
                done();
            }
        });
    }

    /// Shows the chip at its start and flies it; `onDone` runs once when the flight completes.
    void start(std::function<void()> onDone) {
        m_onDone = std::move(onDone);
        raise();
        show();
        m_clock->start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        }
        // Lets the window handle its own resize; the filter only follows its size.
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        // Screen positions less the layer's screen origin give layer positions: with the layer at
        // (100, 50), a card centred on (180, 115) starts at (80, 65).
        const QPointF origin = mapToGlobal(QPoint(0, 0));
        const FlightPose pose = flightPoseAt(centreOf(m_from) - origin, centreOf(m_to) - origin, m_t);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(pose.opacity);
        painter.translate(pose.centre);
        painter.scale(pose.scale, pose.scale);
        const QRectF box(-kChipSide / 2, -kChipSide / 2, kChipSide, kChipSide);
        const bool withPhoto = !m_picture.isNull();
        // The shape follows whether a photo was asked for, not whether it has arrived, so the chip
        // does not change from circle to rounded square in mid-flight. Without a photo the radius
        // is 26, a full circle.
        const qreal radius = withPhoto || m_photo != nullptr ? 14 : kChipSide / 2;
        paintSoftShadow(painter, box, radius, 51, 3, 10);
        painter.setPen(QPen(QColor::fromRgba(TepaliColors::kSurface), 2));
        painter.setBrush(QColor::fromRgba(TepaliColors::kBrandPurple));
        // The pen is 2 wide and straddles its path, so insetting by 1 puts the outer edge of the
        // border on the box and its inner edge where the photo begins.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius, radius);
        if (withPhoto) {
            QPainterPath clip;
            const QRectF inner = box.adjusted(2, 2, -2, -2);
            clip.addRoundedRect(inner, Radius::m, Radius::m);
            painter.setClipPath(clip);
            painter.drawPixmap(inner, m_picture, QRectF(m_picture.rect()));
            return;
        }
        painter.setPen(QPen(QColor::fromRgba(TepaliColors::kSurface), 3, Qt::SolidLine, Qt::RoundCap));
        constexpr qreal arm = 9;
        painter.drawLine(QPointF(-arm, 0), QPointF(arm, 0));
        painter.drawLine(QPointF(0, -arm), QPointF(0, arm));
    }

private:
    QRect m_from;
    QRect m_to;
    std::function<std::optional<QRect>()> m_target;
    std::function<void()> m_onDone;
    QVariantAnimation* m_clock;
    NetworkImage* m_photo = nullptr;
    QPixmap m_picture;
    qreal m_t = 0;
};

TicketFlights::~TicketFlights() {
    dispose();
}

void TicketFlights::launch(QWidget* context, QRect from, std::optional<QString> photo,
                           std::function<void()> onLand, std::function<std::optional<QRect>()> target) {
    if (m_disposed || context == nullptr) {
        return;
    }
    QWidget* window = context->window();
    if (!window->isVisible() || window->size().isEmpty()) {
        return;
    }
    const QRect overlay(window->mapToGlobal(QPoint(0, 0)), window->size());
    std::optional<QRect> to = target();
    if (!to) {
        // QRect::bottom() is the last row inside, hence the + 1: a 600 high window at the top of
        // the screen gives y = 560. The size is empty because only the centre is used.
        to = QRect(QPoint(overlay.center().x(), overlay.bottom() + 1 - kFallbackRise), QSize(0, 0));
    }
    auto* entry = new FlightLayer(window, from, *to, std::move(target), std::move(photo));
    m_entries.append(entry);
    // Covers a layer destroyed by its window in mid-flight. Its QPointer is already null when
    // destroyed is emitted, so removing the nulls removes that entry.
    connect(entry, &QObject::destroyed, this, [this] { m_entries.removeAll(nullptr); });
    // The layer is a child of the window and not of this object, so its callback checks that the
    // flights still exist before landing.
    QPointer<TicketFlights> alive(this);
    entry->start([alive, entry, onLand = std::move(onLand)] {
        if (alive) {
            alive->_land(entry, onLand);
        }
    });
}

// Reached from the layer's own clock, so the layer is hidden now and deleted later rather than
// destroyed while it is still emitting. The action runs last, when the list no longer holds this
// chip, so it may launch or dispose in turn.
void TicketFlights::_land(FlightLayer* entry, const std::function<void()>& onLand) {
    if (m_disposed || !m_entries.contains(entry)) {
        return;
    }
    m_entries.removeAll(entry);
    entry->hide();
    entry->deleteLater();
    if (onLand) {
        onLand();
    }
}

void TicketFlights::dropAll() {
    // The list is emptied before the layers go, so a clock that still finishes before the deferred
    // deletion finds no entry in _land() and runs no action.
    const QList<QPointer<FlightLayer>> entries = std::exchange(m_entries, {});
    for (const QPointer<FlightLayer>& entry : entries) {
        if (entry) {
            entry->hide();
            entry->deleteLater();
        }
    }
}

void TicketFlights::dispose() {
    // Set before dropping, so that launch() and _land() already refuse while the chips are taken
    // away.
    m_disposed = true;
    dropAll();
}

QList<QWidget*> TicketFlights::inAir() const {
    QList<QWidget*> chips;
    for (const QPointer<FlightLayer>& entry : m_entries) {
        if (entry) {
            chips.append(entry.data());
        }
    }
    return chips;
}

} // namespace tepali
