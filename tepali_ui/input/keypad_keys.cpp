/*
 * Offers hardware key presses to on-screen keypads before the focused control gets them. A keypad
 * registers with one shared router in its constructor and leaves it in its destructor, and the
 * router watches the application's events only while a keypad is registered. It asks the keypads
 * in the order they were made, and the first whose handleKey answers true consumes the event.
 * handleKey checks the keypad's state, page and focus first, then runs the matching KeypadActions
 * callback.
 */
#include "tepali_ui/input/keypad_keys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>

#include "tepali_ui/widgets/application_watch.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali {

namespace {

/// The one application event filter: it sees every key event before the focused control does
/// (the window receives it first) and offers it to the registered keypads.
class KeypadKeyRouter : public QObject {
public:
    static KeypadKeyRouter& instance() {
        // The first keypad makes the router, so the QApplication must exist by then; it owns the
        // router as its parent.
        static KeypadKeyRouter* router = new KeypadKeyRouter(qApp);
        return *router;
    }

    void add(TepaliKeypadKeys* keys) {
        if (m_keypads.isEmpty()) {
            m_keys.filterEvents([this](QObject* watched, QEvent* event) { return route(watched, event); });
        }
        m_keypads.append(keys);
    }

    void remove(TepaliKeypadKeys* keys) {
        m_keypads.removeAll(keys);
        if (m_keypads.isEmpty()) {
            m_keys.stop();
        }
    }

private:
    using QObject::QObject;

    bool route(QObject* watched, QEvent* event) {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
            return false;
        }
        // An unhandled key travels from the window to the focused widget and up its parents: every
        // stop sees the same answer, so only the first can take it.
        if (!watched->isWidgetType() && !qobject_cast<QWindow*>(watched)) {
            return false;
        }
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // A keypad's action may close its page and delete keypads.
        QList<QPointer<TepaliKeypadKeys>> keypads;
        // Destructors that run during an action edit m_keypads, so the loop below walks a copy, in
        // which a deleted keypad reads as null.
        for (TepaliKeypadKeys* keys : m_keypads) {
            keypads.append(keys);
        }
        for (const QPointer<TepaliKeypadKeys>& keys : keypads) {
            if (keys && keys->handleKey(key)) {
                return true;
            }
        }
        return false;
    }

    QList<TepaliKeypadKeys*> m_keypads;
    ApplicationWatch m_keys;
};

bool isTextField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

bool typingInAField() {
    // The focus may sit on a widget inside a field, hence the walk up the parents. Read-only
    // fields count too.
    for (const QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (isTextField(widget)) {
            return true;
        }
    }
    return false;
}

std::optional<QString> digitOf(const QKeyEvent& event) {
    if (event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9) {
        // Key_7 gives u'0' + 7, the text "7".
        return QString(QChar(u'0' + (event.key() - Qt::Key_0)));
    }
    const QString text = event.text();
    if (text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9') {
        return text;
    }
    return std::nullopt;
}

bool isPoint(const QKeyEvent& event) {
    return event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma ||
           event.text() == QStringLiteral(".") || event.text() == QStringLiteral(",");
}

} // namespace

TepaliKeypadKeys::TepaliKeypadKeys(KeypadActions actions, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions)) {
    Q_ASSERT(m_actions.onDigit && m_actions.onBackspace);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    KeypadKeyRouter::instance().add(this);
}

TepaliKeypadKeys::~TepaliKeypadKeys() {
    KeypadKeyRouter::instance().remove(this);
}

bool TepaliKeypadKeys::isTopmostPage() const {
    const QWidget* modal = QApplication::activeModalWidget();
    return (modal == nullptr || modal == window()) && WindowLayer::isUncovered(this);
}

bool TepaliKeypadKeys::handleKey(const QKeyEvent& event) {
    if (!isVisible() || !m_enabled || !isTopmostPage()) {
        return false;
    }
    if (event.type() != QEvent::KeyPress || typingInAField()) {
        return false;
    }
    // Shift and the numeric pad's own modifier are not in this mask, so numeric pad digits go on.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    // Comes before the auto-repeat check so that a held Backspace goes on erasing, while a held
    // digit, point or Enter counts once.
    if (event.key() == Qt::Key_Backspace) {
        m_actions.onBackspace();
        return true;
    }
    if (event.isAutoRepeat()) {
        return false;
    }
    if (const std::optional<QString> digit = digitOf(event)) {
        // The action may delete this keypad, so no member is read after the call.
        m_actions.onDigit(*digit);
        return true;
    }
    if (m_actions.onPoint && isPoint(event)) {
        m_actions.onPoint();
        return true;
    }
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    const QWidget* focus = QApplication::focusWidget();
    // Enter belongs to a focused button; a focus on the scope widget itself counts as no control.
    if (m_actions.onEnter && enter && (focus == nullptr || WindowLayer::isScope(focus))) {
        m_actions.onEnter();
        return true;
    }
    return false;
}

} // namespace tepali
