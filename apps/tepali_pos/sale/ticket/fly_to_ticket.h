#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QVariantAnimation;

namespace tepali {

class BumpEffect;
class FlightLayer;

/// The global rectangle of a laid-out widget: its top-left corner in screen coordinates and its
/// size; none for no widget or one that is not shown.
std::optional<QRect> globalRectOf(const QWidget* widget);

/// Where the flying chip stands at one moment of its flight.
struct FlightPose {
    QPointF centre;
    qreal scale = 1;
    qreal opacity = 1;
};

/// The height the arc rises above the higher of its ends: a quarter of the distance, 32 to 140.
qreal flightLift(QPointF from, QPointF to);

/// The chip on the arc from `from` to `to` (overlay coordinates) at the eased progress `t`: a
/// quadratic curve through a control point lifted above both ends (never above the overlay's top),
/// shrinking to 40 % and fading out over the last 30 %.
FlightPose flightPoseAt(QPointF from, QPointF to, qreal t);

/// Pulses every `TicketBump` that listens to it.
class TicketBumpSignal : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void bump() { Q_EMIT bumped(); }

Q_SIGNALS:
    void bumped();
};

/// Draws its child scaled up to `peak` and back to full size over 200 ms at every bump of its
/// signal; a bump during a pulse starts the pulse again.
class TicketBump : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 200;

    TicketBump(TicketBumpSignal* signal, qreal peak, QWidget* child, QWidget* parent = nullptr);

    /// 1 up to the peak with an ease-out curve over the first half of `t`, back to 1 with an
    /// ease-in curve over the second.
    static qreal scaleAt(qreal peak, qreal t);

    /// Listens to `signal` instead (none: to nothing).
    void setSignal(TicketBumpSignal* signal);
    /// The scale drawn now.
    qreal scale() const;
    /// How many pulses started since creation.
    int pulses() const { return m_pulses; }
    QWidget* child() const { return m_child; }

private:
    void bump();

    QPointer<TicketBumpSignal> m_signal;
    QMetaObject::Connection m_listening;
    qreal m_peak;
    QWidget* m_child;
    QVariantAnimation* m_clock;
    BumpEffect* m_effect = nullptr;
    int m_pulses = 0;
};

/// The add-to-ticket flights: each a chip (keyed "vuelo-al-ticket") on a layer over the whole
/// window that ignores input, flying 500 ms from a product card to the ticket, where it lands and
/// runs its landing action. Its owner disposes of it when the screen goes: chips in the air vanish
/// and no landing follows.
class TicketFlights : public QObject {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 500;
    /// Where the chip heads while the target is not laid out: this far above the bottom centre.
    static constexpr int kFallbackRise = 40;

    using QObject::QObject;
    ~TicketFlights() override;

    /// Starts a flight over `context`'s window from the global rectangle `from` to what `target`
    /// answers (asked again on every frame). Nothing once disposed or without a shown window.
    void launch(QWidget* context, QRect from, std::optional<QString> photo, std::function<void()> onLand,
                std::function<std::optional<QRect>()> target);
    /// Removes every chip in the air without landing.
    void dropAll();
    /// Drops every chip and ignores later launches and landings.
    void dispose();
    bool disposed() const { return m_disposed; }
    /// The chips in the air.
    QList<QWidget*> inAir() const;

private:
    void _land(FlightLayer* entry, const std::function<void()>& onLand);

    QList<QPointer<FlightLayer>> m_entries;
    bool m_disposed = false;
};

} // namespace tepali
