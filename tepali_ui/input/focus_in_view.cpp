#include "tepali_ui/input/focus_in_view.h"

#include <optional>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>

#include "tepali_ui/input/unfocused_keys.h"
#include "tepali_ui/input/whole_text_focus.h"
#include "tepali_ui/widgets/application_watch.h"
#include "tepali_ui/widgets/page_scroll.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali {

namespace {

const char* const kFocusInViewName = "tepali-focus-in-view";

/// A key that writes into a field: a character or Backspace, with no Control, Alt or Meta held.
bool keyTypesInField(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    return key.key() == Qt::Key_Backspace || (!key.text().isEmpty() && key.text().at(0).isPrint());
}

/// Whether a tap on `widget` is the person acting beside `field`: on a control of the field's own
/// layer (a button, a tile, another field). A scroll bar, a label or a blank spot only looks, and a
/// dialog opened over the layer (a question answered, then closed) leaves the layer as it was.
bool tapActsBeside(const QWidget* widget, const QWidget* field) {
    if (WindowLayer::scopeOf(widget) != WindowLayer::scopeOf(field)) {
        return false;
    }
    for (const QWidget* up = widget; up && !WindowLayer::isScope(up); up = up->parentWidget()) {
        if (qobject_cast<const QScrollBar*>(up)) {
            return false;
        }
        if (qobject_cast<const QAbstractButton*>(up) || (up->focusPolicy() & Qt::ClickFocus)) {
            return true;
        }
    }
    return false;
}

/// Looks again, once the events of a change have run, whether the watched field still shows; takes
/// its focus away when it does not, and gives it back with the next key typed for it.
class FocusInViewWatch : public QObject {
public:
    explicit FocusInViewWatch(QWidget* field)
        : QObject(field)
        , m_field(field) {
        setObjectName(QString::fromLatin1(kFocusInViewName));
        field->installEventFilter(this);
        // A field the program wrote anew is no longer where the person left it; an amount the
        // program writes is the one to type over, so its field keeps waiting, as the new text left it.
        if (auto* edit = qobject_cast<QLineEdit*>(field)) {
            // While it waits, it is drawn as the field the next key goes into, as that key finds it.
            takeUnfocusedKeys(
                this, edit, UnfocusedKeys::resumed, [this] { return m_setAside && !m_setAside->actedBeside; },
                [this](QLineEdit& waiting) { showPlace(waiting); });
            connect(edit, &QLineEdit::textChanged, this, [this, edit] {
                if (m_setAside && replacesWrittenText(edit)) {
                    m_setAside->written = true;
                } else {
                    forget();
                }
            });
        }
    }

    bool resume(QKeyEvent* key) {
        if (!m_setAside || !m_field || !keyTypesInField(*key)) {
            return false;
        }
        if (m_setAside->actedBeside) {
            forget();
            return false;
        }
        if (!m_field->isVisible() || !m_field->isEnabled() || !WindowLayer::isUncovered(m_field)) {
            return false;
        }
        if (const QWidget* focus = QApplication::focusWidget(); focus && !WindowLayer::isScope(focus)) {
            return false;
        }
        const Place place = *m_setAside;
        forget();
        scrollIntoSight(m_field);
        m_field->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(m_field.data())) {
            placeIn(*edit, place);
        }
        QCoreApplication::sendEvent(m_field, key);
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_field && event->type() == QEvent::FocusIn) {
            watchAround();
        } else if (watched == m_field && event->type() == QEvent::Hide) {
            forget();
        } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            lookSoon();
        }
        return false;
    }

private:
    /// Where the person was in the field when the view took its focus.
    struct Place {
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
        /// The program wrote the field since: its text is taken as the focus leaves it.
        bool written = false;
        /// The person tapped a control beside the field since: unless that opened a question over
        /// the layer, they moved on.
        bool actedBeside = false;
    };

    /// Its place changes when it or a widget around it moves or resizes, or a view scrolls: the
    /// widgets around it now, which a sheet may have been put into since it was made.
    void watchAround() {
        for (QWidget* up = m_field->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
            up->installEventFilter(this);
            if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
                for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
                    connect(bar, &QScrollBar::valueChanged, this, &FocusInViewWatch::lookSoon,
                            Qt::UniqueConnection);
                }
            }
        }
    }

    void lookSoon() {
        if (m_looking || !m_field->hasFocus()) {
            return;
        }
        m_looking = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_looking = false;
                if (m_field->hasFocus() && m_field->isVisible() && !isWholeInView(m_field)) {
                    setAside();
                }
            },
            Qt::QueuedConnection);
    }

    /// Sets `edit`'s cursor and selection where the person left them, or selects the whole text the
    /// program wrote since.
    static void placeIn(QLineEdit& edit, const Place& place) {
        if (place.written) {
            edit.selectAll();
        } else if (place.selectionLength > 0) {
            edit.setSelection(place.selectionStart, place.selectionLength);
        } else {
            edit.setCursorPosition(place.cursor);
        }
    }

    void showPlace(QLineEdit& edit) const {
        if (m_setAside) {
            placeIn(edit, *m_setAside);
        }
    }

    void setAside() {
        Place place;
        if (const auto* edit = qobject_cast<const QLineEdit*>(m_field.data())) {
            // Taken before the focus goes: a field that loses it drops its selection.
            place = {edit->cursorPosition(), edit->selectionStart(),
                     static_cast<int>(edit->selectedText().size())};
        }
        m_field->clearFocus();
        m_setAside = place;
        unfocusedKeysChanged();
        m_application.filterEvents([this](QObject* watched, QEvent* event) { return hear(watched, event); });
        m_application.followFocus([this](QWidget*, QWidget* now) {
            // The focus handed back to the layer or the window leaves the field waiting, and so does
            // a dialog opened over its layer, also by the control tapped beside it (a discount chosen
            // there rewrites the amount the person was in); a control of its layer that takes it
            // was the person's choice.
            if (!now || !m_setAside) {
                return;
            }
            if (WindowLayer::scopeOf(now) != WindowLayer::scopeOf(m_field)) {
                m_setAside->actedBeside = false;
                unfocusedKeysChanged();
            } else if (!WindowLayer::isScope(now)) {
                forget();
            }
        });
    }

    void forget() {
        if (m_setAside) {
            m_setAside.reset();
            m_application.stop();
            unfocusedKeysChanged();
        }
    }

    bool hear(QObject* watched, QEvent* event) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (sameWindow(watched)) {
                return resume(static_cast<QKeyEvent*>(event));
            }
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            // Heard at the widget it reaches, which tells what was tapped; what the tap opens tells
            // whether the person moved on.
            if (m_setAside && watched->isWidgetType() &&
                tapActsBeside(static_cast<QWidget*>(watched), m_field)) {
                m_setAside->actedBeside = true;
                unfocusedKeysChanged();
            }
            return false;
        default:
            return false;
        }
    }

    /// Whether a key on its way to `watched` (its window first, then a widget) was typed in the
    /// field's window.
    bool sameWindow(const QObject* watched) const {
        if (watched->isWidgetType()) {
            return static_cast<const QWidget*>(watched)->window() == m_field->window();
        }
        return watched == m_field->window()->windowHandle();
    }

    QPointer<QWidget> m_field;
    bool m_looking = false;
    /// Set while the view holds the focus it took: where to give it back.
    std::optional<Place> m_setAside;
    /// The keys, taps and focus of the whole application, heard only while the focus is set aside.
    ApplicationWatch m_application;
};

FocusInViewWatch* focusInViewWatchOf(const QWidget* field) {
    // Found by its name: a class without its own meta-object would match any child.
    return static_cast<FocusInViewWatch*>(
        field->findChild<QObject*>(QString::fromLatin1(kFocusInViewName), Qt::FindDirectChildrenOnly));
}

} // namespace

bool isWholeInView(const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        const auto* area =
            up->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(up->parentWidget()) : nullptr;
        if (area && area->viewport() == up) {
            const QRect shown(widget->mapTo(up, QPoint()), widget->size());
            if (!up->rect().contains(shown)) {
                return false;
            }
        }
    }
    return true;
}

void keepFocusOnlyInView(QWidget* field) {
    // Once for each field, however often its layer shows.
    if (!focusInViewWatchOf(field)) {
        new FocusInViewWatch(field);
    }
}

bool resumeTyping(QWidget* field, QKeyEvent* key) {
    FocusInViewWatch* watch = focusInViewWatchOf(field);
    return watch && watch->resume(key);
}

} // namespace tepali
