#pragma once

#include <functional>
#include <memory>

class QEvent;
class QObject;
class QString;
class QWidget;

namespace tepali {

/// What an object hears from the whole application: every event, offered before its receiver has
/// it, and the focus moving. The application outlives every object that listens to it, and would
/// call the object while it is still being built (a scroll area's set-up sends events before its
/// widget is set) or already half destroyed (a dialog's base class hides it on the way out, which
/// moves the focus, after the dialog's own part is gone). So the object keeps a watch as a member,
/// declared after every member its handlers read, and starts it once it is whole (at the end of its
/// constructor, or when shown): the watch hears nothing before, and nothing once destroyed, which
/// comes before the members it follows and before any base class's destructor runs.
class ApplicationWatch {
public:
    /// Answers whether it took the event, which then reaches no one else.
    using EventHandler = std::function<bool(QObject* watched, QEvent* event)>;
    using FocusHandler = std::function<void(QWidget* old, QWidget* now)>;

    ApplicationWatch();
    ~ApplicationWatch();
    ApplicationWatch(const ApplicationWatch&) = delete;
    ApplicationWatch& operator=(const ApplicationWatch&) = delete;

    /// Offers every event of the application to `handler` from now on, in place of an earlier one.
    void filterEvents(EventHandler handler);
    /// Tells `handler` of every focus change from now on, in place of an earlier one.
    void followFocus(FocusHandler handler);
    /// Hears nothing more until told again.
    void stop();

private:
    class Ear;
    std::unique_ptr<Ear> m_ear;
};

/// Gives the application the object that `make` builds as its child (a rule for every widget, which
/// keeps an `ApplicationWatch`) unless it has one named `name` already: the theme may be applied
/// again, and a rule twice would act twice on each event.
void installOnce(QObject& application, const QString& name,
                 const std::function<QObject*(QObject* parent)>& make);

} // namespace tepali
