/*
 * Keeps a list of claims on the keys typed with nothing focused and works out which field, at most
 * one per window, is shown as taking them. Focus, visibility, enabling and activation events, new
 * claims and explicit calls all ask for a look, which runs later from the event loop. That look
 * drops dead claims, picks the strongest per window, updates the style property and then places
 * the cursor. No key is forwarded here: this code only prepares and draws the field.
 */
#include "tepali_ui/input/unfocused_keys.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QPointer>

#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/application_watch.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali {

namespace {

const char* const kUnfocusedKeysName = "tepali-unfocused-keys";
/// The property the theme draws a field taking the keys by.
const char* const kTakesKeys = "takesKeys";

// Owns neither object: the guarded pointers turn null when the owner or field is deleted, and the
// next look drops the claim before calling its functions.
struct Claim {
    QPointer<QObject> owner;
    QPointer<QLineEdit> field;
    UnfocusedKeys rank;
    std::function<bool()> takes;
    std::function<void(QLineEdit&)> place;
};

/// Whether a key typed now in `window` reaches no control: nothing holds the focus there, or a layer
/// or the window itself does, and no pop-up takes it first.
bool keysReachNoControl(const QWidget* window) {
    if (QApplication::activePopupWidget()) {
        return false;
    }
    const QWidget* focus = QApplication::focusWidget();
    // Without a focused widget there is no window to compare, so the active window decides.
    if (!focus) {
        return QApplication::activeWindow() == window;
    }
    return focus->window() == window && WindowLayer::isScope(focus);
}

/// The claims of the whole application, looked at again whenever what they depend on may change.
class UnfocusedKeysWatch : public QObject {
public:
    explicit UnfocusedKeysWatch(QObject* parent)
        : QObject(parent) {
        setObjectName(QString::fromLatin1(kUnfocusedKeysName));
        m_application.filterEvents([this](QObject* watched, QEvent* event) {
            switch (event->type()) {
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::EnabledChange:
            case QEvent::WindowActivate:
            case QEvent::WindowDeactivate:
                if (watched->isWidgetType()) {
                    lookSoon();
                }
                break;
            default:
                break;
            }
            return false;
        });
        m_application.followFocus([this](QWidget*, QWidget*) { lookSoon(); });
    }

    static UnfocusedKeysWatch& instance() {
        QCoreApplication* application = QCoreApplication::instance();
        // The class has no meta-object of its own, so the name tells it from other children. A new
        // watch names itself in its constructor and belongs to the application.
        auto* watch = application->findChild<UnfocusedKeysWatch*>(QString::fromLatin1(kUnfocusedKeysName),
                                                                  Qt::FindDirectChildrenOnly);
        return watch ? *watch : *new UnfocusedKeysWatch(application);
    }

    void add(Claim claim) {
        m_claims.append(std::move(claim));
        lookSoon();
    }

    // Requests made before the queued look runs fold into one: a focus move that reports FocusOut,
    // FocusIn and the focus change costs a single look, made once they have settled.
    void lookSoon() {
        if (m_looking) {
            return;
        }
        m_looking = true;
        QMetaObject::invokeMethod(
            this, [this] { look(); }, Qt::QueuedConnection);
    }

private:
    void look() {
        // Cleared first, so a request made during this look queues another one instead of being
        // lost.
        m_looking = false;
        // A field whose claimant went is drawn as any other again.
        QList<QPointer<QLineEdit>> fields;
        // Gathered before dead claims are erased, or their fields would keep the focused look. Two
        // claims may share a field, which is listed once.
        for (const Claim& claim : m_claims) {
            if (claim.field && !fields.contains(claim.field)) {
                fields.append(claim.field);
            }
        }
        m_claims.erase(std::remove_if(m_claims.begin(), m_claims.end(),
                                      [](const Claim& claim) { return !claim.owner || !claim.field; }),
                       m_claims.end());
        // Points into m_claims, which must not change until the last loop ends: `takes` and
        // `place` may not register claims.
        QHash<const QWidget*, const Claim*> strongest;
        for (const Claim& claim : m_claims) {
            QLineEdit* field = claim.field;
            if (field->hasFocus() || !field->isVisible() || !field->isEnabled() ||
                !keysReachNoControl(field->window()) || !WindowLayer::isUncovered(field) || !claim.takes()) {
                continue;
            }
            const Claim*& best = strongest[field->window()];
            // On equal rank the claim registered first stays. A resumed claim beats a layer rule
            // whichever came first.
            if (!best || claim.rank > best->rank) {
                best = &claim;
            }
        }
        for (QLineEdit* field : fields) {
            if (!field) {
                continue;
            }
            const Claim* taker = strongest.value(field->window());
            const bool takes = taker && taker->field == field;
            // An invalid variant is also what an unset property reads as, so a field that never
            // took the keys is not restyled.
            const QVariant wanted = takes ? QVariant(true) : QVariant();
            if (field->property(kTakesKeys) != wanted) {
                setStyleProperty(field, kTakesKeys, wanted);
            }
        }
        // Runs on each look, not just when the taker changes, so `place` must give the same result
        // when repeated.
        for (const Claim* claim : strongest) {
            claim->place(*claim->field);
        }
    }

    QList<Claim> m_claims;
    bool m_looking = false;
    /// Focus, visibility and windows anywhere may change which field takes the keys.
    ApplicationWatch m_application;
};

} // namespace

// Needs a living application, which owns the watch. Claims are not compared, so a repeated call
// adds another.
void takeUnfocusedKeys(QObject* owner, QLineEdit* field, UnfocusedKeys rank, std::function<bool()> takes,
                       std::function<void(QLineEdit&)> place) {
    UnfocusedKeysWatch::instance().add({owner, field, rank, std::move(takes), std::move(place)});
}

void unfocusedKeysChanged() {
    if (QCoreApplication::instance()) {
        UnfocusedKeysWatch::instance().lookSoon();
    }
}

} // namespace tepali
