#pragma once

#include <QList>
#include <QWidget>

#include "tepali_ui/nav/destinations.h"

class QStackedWidget;

namespace tepali {

class TepaliBottomNav;
class TepaliTopNav;

/// The signed-in home: the five pages, only the current one shown and all kept alive, under the top
/// bar on a window of at least 600 pixels and above the bottom bar on a narrower one. It holds no
/// state of its own: the owner sets the destination and hears the taps.
class TepaliAppShell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabletWidth = 600;

    /// Whether `context`'s window is at least 600 logical pixels wide: the application's one layout
    /// breakpoint. False while `context` is not yet placed in a window that was shown or sized.
    static bool isTablet(const QWidget* context);

    /// `pages` holds one page per destination in their order; `trailing` shows in the top bar only.
    TepaliAppShell(QList<QWidget*> pages, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    void setDestination(TepaliDestination destination);
    TepaliDestination destination() const { return m_destination; }

Q_SIGNALS:
    /// A tab, side item or the home button was tapped, also on the current destination.
    void destinationTapped(TepaliDestination destination);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void chooseForm();

    TepaliTopNav* m_top;
    QStackedWidget* m_pages;
    TepaliBottomNav* m_bottom;
    TepaliDestination m_destination = TepaliDestination::home;
};

} // namespace tepali
