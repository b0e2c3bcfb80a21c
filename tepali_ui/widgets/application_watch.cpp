#include "tepali_ui/widgets/application_watch.h"

#include <utility>

#include <QApplication>
#include <QWidget>

namespace tepali {

/// The filter installed on the application and the receiver of its focus signal.
class ApplicationWatch::Ear : public QObject {
public:
    EventHandler events;
    FocusHandler focus;
    QMetaObject::Connection focusConnection;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A copy: the handler may stop or destroy the watch (a key that closes its keypad's page).
        const EventHandler handler = events;
        return handler && handler(watched, event);
    }
};

ApplicationWatch::ApplicationWatch()
    : m_ear(std::make_unique<Ear>()) {}

ApplicationWatch::~ApplicationWatch() {
    stop();
}

void ApplicationWatch::filterEvents(EventHandler handler) {
    if (!m_ear->events) {
        qApp->installEventFilter(m_ear.get());
    }
    m_ear->events = std::move(handler);
}

void ApplicationWatch::followFocus(FocusHandler handler) {
    if (!m_ear->focus) {
        m_ear->focusConnection = QObject::connect(qApp, &QApplication::focusChanged, m_ear.get(),
                                                  [ear = m_ear.get()](QWidget* old, QWidget* now) {
                                                      const FocusHandler told = ear->focus;
                                                      if (told) {
                                                          told(old, now);
                                                      }
                                                  });
    }
    m_ear->focus = std::move(handler);
}

void ApplicationWatch::stop() {
    if (m_ear->events) {
        // A watch of an object the application owns ends after the application itself.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            application->removeEventFilter(m_ear.get());
        }
        m_ear->events = nullptr;
    }
    if (m_ear->focus) {
        QObject::disconnect(m_ear->focusConnection);
        m_ear->focus = nullptr;
    }
}

void installOnce(QObject& application, const QString& name,
                 const std::function<QObject*(QObject* parent)>& make) {
    // Found by its name: a class without its own meta-object would match any child.
    if (application.findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) {
        return;
    }
    make(&application)->setObjectName(name);
}

} // namespace tepali
