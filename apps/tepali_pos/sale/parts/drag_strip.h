#pragma once

#include <optional>

#include <QPoint>
#include <QScrollArea>

#include "tepali_ui/widgets/application_watch.h"

class QHBoxLayout;

namespace tepali {

/// A row of controls that scrolls sideways without a scroll bar: a finger or a mouse drags it, and
/// a purely vertical wheel turn scrolls it sideways, but only while the row is wider than the strip;
/// otherwise the turn is left to the screen around it. The category chips and the tab bar use it.
class DragStrip : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;

    explicit DragStrip(int spacing, QWidget* parent = nullptr);

    /// The row the controls go in.
    QHBoxLayout* row() const { return m_row; }
    /// Appends a control, centred across the strip.
    void add(QWidget* control);
    /// Whether the row is wider than the strip.
    bool overflows() const;
    /// Scrolls, over 200 ms, so that `child` stands centred, as far as the row allows.
    void centreOn(const QWidget* child);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    /// Tells a drag of the row from a tap on one of its controls; answers whether it took the event.
    bool followPress(QObject* watched, QEvent* event);

    QHBoxLayout* m_row;
    std::optional<QPoint> m_pressAt;
    int m_pressScroll = 0;
    bool m_dragging = false;
    ApplicationWatch m_presses;
};

} // namespace tepali
