#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

#include <QAbstractItemView>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <Qt>

namespace tepali::test {

/// Thrown when a widget a test reaches for is not there: GoogleTest fails the test with the message,
/// which names the key asked for and the keys shown.
class WidgetNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Thrown when a tap through the window would not reach the control aimed at, because something
/// else lies over its middle: GoogleTest fails the test with the message, which names both.
class TapMissed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A row of a shown item view, reached by the key its model holds under `kItemKeyRole`.
struct ShownRow {
    QPointer<QAbstractItemView> view;
    QPersistentModelIndex index;

    /// The row's data in `role`, as its view shows it.
    QVariant data(int role) const { return index.data(role); }
};

/// Reaches the widgets of a window by their keys (object names) as a person does: only shown ones.
/// It searches the root's window with its dialogs and sheets (layers drawn inside it) first, then
/// every other top-level window of the test that was ever shown. It answers only widgets inside a
/// window's tree: a parentless widget never shown (one made and never placed) is not reached, not
/// even by `child`, whatever its key. A missing or hidden key throws `WidgetNotFound`, so a
/// test never goes on with a widget that is not there. Waits watch the condition itself, up to a
/// ceiling of seconds, so that a busy machine only makes them slower.
class WidgetDriver {
public:
    static constexpr std::chrono::milliseconds kCeiling{10000};

    /// Over `root`'s window and the other windows; without a root, over every top-level window.
    explicit WidgetDriver(const QWidget* root = nullptr)
        : m_root(root) {}

    /// The shown widget with `key` (of any key when empty); the one on the topmost layer when
    /// several are shown.
    template <typename T = QWidget> T& find(const QString& key = QString()) const {
        return *static_cast<T*>(lookUp(key, T::staticMetaObject, true));
    }
    /// The widget with `key`, shown or hidden, for the tests that read a hidden one.
    template <typename T = QWidget> T& child(const QString& key = QString()) const {
        return *static_cast<T*>(lookUp(key, T::staticMetaObject, false));
    }
    /// The layer a person reaches now: the topmost shown layer (dialog, sheet, page) of the root's
    /// window, or the window itself; without a root, of the first shown window.
    QWidget& topLayer() const;
    /// The layer a person reaches now in each shown window and pop-up (a menu, a list that drops
    /// down), the root's window first: its topmost shown layer, or the window itself.
    QList<QWidget*> topLayers() const;
    /// Whether a widget or a row with `key` is shown now.
    bool isShown(const QString& key) const;
    /// The keys of the shown widgets and rows, in the windows' order.
    QStringList shownKeys() const;
    /// The row with `key` in a shown item view; a missing one throws `WidgetNotFound`.
    ShownRow row(const QString& key) const;

    /// Clicks the shown widget `key` at `at` (its middle when none), then lets the events run.
    void tap(const QString& key, std::optional<QPoint> at = std::nullopt) const;
    /// Clicks `target`, as found or waited for (`tap(waitShown(key))`), then lets the events run.
    void tap(QWidget& target, std::optional<QPoint> at = std::nullopt) const;
    /// Clicks the middle of `target`, as found or waited for (`tap(waitRow(key))`), then lets the
    /// events run.
    void tap(const ShownRow& target) const;
    /// Clicks through `target`'s window at `at` in `target` (its middle when none), as a finger
    /// does: the click goes to whatever the window shows there, and throws `TapMissed` when that is
    /// not `target` or a part of it (a footer, a bar or another layer lies over it). Then lets the
    /// events run.
    void tapThrough(QWidget& target, std::optional<QPoint> at = std::nullopt) const;
    /// Scrolls `target`'s view to the row and clicks through the window at the row's middle, as
    /// `tapThrough` does.
    void tapThrough(const ShownRow& target) const;
    /// Scrolls the scroll areas around `target`, innermost first, as a person does before tapping
    /// it, until it shows whole (as far as they can scroll); then lets the events run.
    void reach(QWidget& target) const;
    /// Presses and releases `pressed` on the root's window as a keyboard does: the key goes to the
    /// focused control, or to the window when none has the focus. Then lets the events run.
    void pressKey(Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    /// Gives the shown widget `key` the focus and types `text` into it, then lets the events run.
    void type(const QString& key, const QString& text) const;
    /// Presses and releases `pressed` on the shown widget `key`, then lets the events run.
    void press(const QString& key, Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;

    /// Waits until a widget with `key` is shown and answers it.
    template <typename T = QWidget> T& waitShown(const QString& key) const {
        (void)waitUntil([&] { return isShown(key); });
        return find<T>(key);
    }
    /// Waits until a row with `key` is shown and answers it.
    ShownRow waitRow(const QString& key) const;
    /// Waits until no widget with `key` is shown.
    void waitGone(const QString& key) const;
    /// Waits until `condition` holds, at most the ceiling; answers whether it holds.
    [[nodiscard]] static bool waitUntil(const std::function<bool()>& condition);

    /// Lets queued events and deferred deletions run.
    static void settle();
    /// Lets the events run and every animation of the program's windows run to its end (a slide, a
    /// fade, a bump; one that loops for ever, a spinner, is left), again until none that ends is
    /// left running: the screen as a person sees it once it came to rest.
    static void rest();

private:
    /// The windows, then their widgets, with `key`; every one when `key` is empty.
    QList<QWidget*> named(const QString& key) const;
    QWidget* lookUp(const QString& key, const QMetaObject& type, bool shownOnly) const;
    /// The rows of the shown item views with `key`; every keyed one when `key` is empty.
    QList<ShownRow> shownRows(const QString& key) const;
    QList<QWidget*> windows() const;
    [[noreturn]] void fail(const QString& what) const;

    QPointer<const QWidget> m_root;
};

} // namespace tepali::test
