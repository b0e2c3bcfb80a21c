#pragma once

#include <QList>
#include <QWidget>

#include "tepali_ui/nav/destinations.h"

class QLabel;

namespace tepali {

class NavItem;

/// The tablet and desktop navigation: a gradient bar with the brand, the five tabs and a trailing
/// part (the worker button). From 1000 pixels wide it shows the product word and every tab's
/// label; narrower, only the selected tab's label (the others show theirs as a tooltip).
class TepaliTopNav : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;
    static constexpr int kWideFrom = 1000;

    explicit TepaliTopNav(QWidget* trailing = nullptr, QWidget* parent = nullptr);

    void setDestination(TepaliDestination destination);

Q_SIGNALS:
    /// A tab was tapped, also the current one.
    void destinationTapped(TepaliDestination destination);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    QWidget* m_mark;
    QLabel* m_word;
    QWidget* m_trailing;
    QList<NavItem*> m_tabs;
    TepaliDestination m_destination = TepaliDestination::home;
};

} // namespace tepali
