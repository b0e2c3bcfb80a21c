#pragma once

#include <QAbstractButton>

#include "tepali_ui/nav/destinations.h"
#include "tepali_ui/widgets/selection_progress.h"

namespace tepali {

/// A control of the navigation bars that leads to one destination: keyed with its nav key,
/// announced by the destination's label, checked while its destination is the current one. A tap
/// always reports, also on the current destination (clicking does not uncheck it).
class NavItem : public QAbstractButton {
    Q_OBJECT
public:
    NavItem(TepaliDestination destination, std::chrono::milliseconds motion, QEasingCurve curve,
            QWidget* parent = nullptr);

    TepaliDestination destination() const { return m_destination; }
    void setSelected(bool selected);

protected:
    void nextCheckState() override {}
    /// 0 unselected to 1 selected, animated.
    qreal selection() const { return m_selection.value(); }
    /// White, less opaque when not selected.
    QColor foreground() const;

private:
    TepaliDestination m_destination;
    SelectionProgress m_selection;
};

} // namespace tepali
