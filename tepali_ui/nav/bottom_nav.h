#pragma once

#include <QList>
#include <QWidget>

#include "tepali_ui/nav/destinations.h"

namespace tepali {

class NavItem;
class TepaliHomeButton;

/// The phone navigation: a floating gradient pill with four side items around the raised round
/// home button.
class TepaliBottomNav : public QWidget {
    Q_OBJECT
public:
    /// The area above the bottom edge: 92 for the bar and the raised button, 10 under it.
    static constexpr int kHeight = 102;

    explicit TepaliBottomNav(QWidget* parent = nullptr);

    void setDestination(TepaliDestination destination);

Q_SIGNALS:
    void destinationTapped(TepaliDestination destination);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF barRect() const;

    QList<NavItem*> m_items;
    TepaliHomeButton* m_home;
};

} // namespace tepali
