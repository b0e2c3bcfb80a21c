#pragma once

#include <QList>
#include <QPropertyAnimation>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace tepali {

class SegmentButton;

/// One option of a segmented control.
struct PosSegment {
    QVariant value;
    QString label;
    /// The button's key, when it needs one.
    QString key;
};

/// A stadium-shaped segmented control with a brand-purple marker ("marca-segmento") that slides
/// behind the selected segment. It holds no state: a tap reports the segment's value (also when it
/// is already selected) and the owner sets the selection. Assistive technology reads it as a group of
/// exclusive options named by the control's accessible name.
class PosSegmented : public QWidget {
    Q_OBJECT
public:
    /// `expand`: fill the width given; otherwise every segment is as wide as the widest label.
    PosSegmented(QList<PosSegment> segments, const QVariant& selected, bool expand = false,
                 QWidget* parent = nullptr);

    /// Moves the marker to the first segment whose value equals `selected`; no marker when none does.
    void setSelected(const QVariant& selected);

    QSize sizeHint() const override;
    /// An expanding control goes narrower than its labels, which then scale down to fit.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void changed(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect markerRect(int index) const;
    QRect rowRect() const;

    QList<PosSegment> m_segments;
    bool m_expand;
    QList<SegmentButton*> m_buttons;
    QWidget* m_marker;
    QPropertyAnimation* m_slide;
    int m_selected = -1;
};

} // namespace tepali
