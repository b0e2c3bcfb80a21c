/*
 * Finds widgets and item-view rows by key across the open windows, sends them input and waits for
 * results. Searches start in windows(), which puts the root's window first; named() and
 * shownRows() collect candidates from it, and lookUp() and row() choose one or throw through
 * fail(). Input goes straight to a widget with tap() and press(), or through its window with
 * tapThrough() and pressKey(), where covering widgets and focus count. Actions end in settle(), so
 * their queued effects have had a chance to run before a test reads the outcome.
 */
#include "tepali_ui/testing/widget_driver.h"

#include <algorithm>

#include <QAbstractAnimation>
#include <QApplication>
#include <QMetaObject>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

#include "tepali_ui/lists/item_key_role.h"
#include "tepali_ui/widgets/page_scroll.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali::test {

namespace {

/// Qt names some of its own inner widgets; they are no keys of this application.
bool isKey(const QString& name) {
    return !name.isEmpty() && !name.startsWith(QStringLiteral("qt_"));
}

/// «key» Class, or the class and the nearest keyed ancestor of a widget with no key.
QString nameOf(const QWidget* widget) {
    const QString type = QString::fromLatin1(widget->metaObject()->className());
    for (const QWidget* up = widget; up; up = up->parentWidget()) {
        if (isKey(up->objectName())) {
            return up == widget ? QStringLiteral("«%1» %2").arg(up->objectName(), type)
                                : QStringLiteral("%1 in «%2»").arg(type, up->objectName());
        }
    }
    return type;
}

/// The animations of the program's windows that will end and still run, outside any group.
QList<QAbstractAnimation*> endingAnimations() {
    QList<QObject*> roots{qApp};
    for (QWidget* window : QApplication::topLevelWidgets()) {
        roots.append(window);
    }
    QList<QAbstractAnimation*> running;
    for (const QObject* root : roots) {
        for (QAbstractAnimation* animation : root->findChildren<QAbstractAnimation*>()) {
            // A group drives the time of its members, so the group stands for them here.
            // totalDuration() is -1 for an endless loop, which has no end to jump to. A window
            // parented to another widget is searched from both roots, hence the check for repeats.
            if (animation->state() == QAbstractAnimation::Running && !animation->group() &&
                animation->totalDuration() >= 0 && !running.contains(animation)) {
                running.append(animation);
            }
        }
    }
    return running;
}

} // namespace

QList<QWidget*> WidgetDriver::windows() const {
    QList<QWidget*> found;
    // The root's window goes in without the test for having been opened, so child() can read it
    // before its first show. Once the root is destroyed the QPointer is null and only opened
    // windows are searched.
    if (m_root) {
        found.append(m_root->window());
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A parentless widget never shown is no window of the test: a widget made for a screen and
        // never placed in it, which a person cannot reach however it is keyed.
        const bool opened = window->isVisible() || window->windowHandle() != nullptr;
        if (opened && !found.contains(window)) {
            found.append(window);
        }
    }
    return found;
}

QList<QWidget*> WidgetDriver::named(const QString& key) const {
    QList<QWidget*> found;
    for (QWidget* window : windows()) {
        if (key.isEmpty() || window->objectName() == key) {
            found.append(window);
        }
        // The search is recursive, so a window parented to another widget can turn up twice.
        // Callers cope with that: they take the first match, ask whether one exists, or drop
        // repeated keys.
        found.append(window->findChildren<QWidget*>(key));
    }
    return found;
}

QWidget* WidgetDriver::lookUp(const QString& key, const QMetaObject& type, bool shownOnly) const {
    QWidget* first = nullptr;
    for (QWidget* widget : named(key)) {
        // find() and child() static_cast the result to their T, so this type check is what makes
        // that cast valid.
        if (!type.cast(widget) || (shownOnly && !widget->isVisible())) {
            continue;
        }
        // A widget under an open dialog is shown too; the dialog's own one is the one meant.
        if (!shownOnly || WindowLayer::isUncovered(widget)) {
            return widget;
        }
        // A covered match is only a fallback: with «guardar» on a page and on the dialog over it,
        // the page's button waits here while the loop goes on to the dialog's.
        if (!first) {
            first = widget;
        }
    }
    if (!first) {
        const QString named = key.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(key);
        fail(QStringLiteral("No %1%2 is %3.")
                 .arg(QString::fromLatin1(type.className()), named,
                      shownOnly ? QStringLiteral("shown") : QStringLiteral("there")));
    }
    return first;
}

QList<ShownRow> WidgetDriver::shownRows(const QString& key) const {
    QList<ShownRow> found;
    for (QWidget* window : windows()) {
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
            QAbstractItemModel* model = view->model();
            if (!model || !view->isVisible()) {
                continue;
            }
            // Only rows directly under the view's root index are visited, not their children. A
            // row scrolled out of sight still counts, since just the view has to be visible.
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                const QModelIndex index = model->index(row, 0, view->rootIndex());
                const QString rowKey = index.data(kItemKeyRole).toString();
                if (key.isEmpty() ? isKey(rowKey) : rowKey == key) {
                    found.append({view, index});
                }
            }
        }
    }
    return found;
}

QWidget& WidgetDriver::topLayer() const {
    for (QWidget* window : windows()) {
        if (window->isVisible()) {
            const QList<WindowLayer*> layers = WindowLayer::shownLayers(window);
            // Layers are listed from the bottom up, so the last is the topmost.
            return layers.isEmpty() ? *window : *layers.last();
        }
    }
    fail(QStringLiteral("No window is shown."));
}

QList<QWidget*> WidgetDriver::topLayers() const {
    QList<QWidget*> layers;
    for (QWidget* window : windows()) {
        // A tooltip is a top-level window too and would otherwise add a layer of its own.
        if (window->isVisible() && window->windowType() != Qt::ToolTip) {
            const QList<WindowLayer*> shown = WindowLayer::shownLayers(window);
            layers.append(shown.isEmpty() ? window : shown.last());
        }
    }
    return layers;
}

bool WidgetDriver::isShown(const QString& key) const {
    const QList<QWidget*> widgets = named(key);
    return std::any_of(widgets.begin(), widgets.end(),
                       [](const QWidget* widget) { return widget->isVisible(); }) ||
           !shownRows(key).isEmpty();
}

QStringList WidgetDriver::shownKeys() const {
    QStringList keys;
    for (const QWidget* widget : named(QString())) {
        if (widget->isVisible() && isKey(widget->objectName()) && !keys.contains(widget->objectName())) {
            keys.append(widget->objectName());
        }
    }
    for (const ShownRow& shown : shownRows(QString())) {
        const QString key = shown.data(kItemKeyRole).toString();
        if (!keys.contains(key)) {
            keys.append(key);
        }
    }
    return keys;
}

ShownRow WidgetDriver::row(const QString& key) const {
    const QList<ShownRow> rows = shownRows(key);
    if (rows.isEmpty()) {
        fail(QStringLiteral("No row «%1» is shown.").arg(key));
    }
    return rows.first();
}

ShownRow WidgetDriver::waitRow(const QString& key) const {
    (void)waitUntil([&] { return !shownRows(key).isEmpty(); });
    // The outcome of the wait can be dropped because row() searches again and throws if the row
    // never came.
    return row(key);
}

void WidgetDriver::tap(const QString& key, std::optional<QPoint> at) const {
    tap(find(key), at);
}

// The click is sent to the widget itself, so whatever lies over it does not stop it; tapThrough()
// is the one that notices.
void WidgetDriver::tap(QWidget& target, std::optional<QPoint> at) const {
    QTest::mouseClick(&target, Qt::LeftButton, Qt::NoModifier, at.value_or(target.rect().center()));
    settle();
}

void WidgetDriver::tap(const ShownRow& target) const {
    if (!target.view || !target.index.isValid()) {
        fail(QStringLiteral("The row to tap is gone."));
    }
    // Scrolling comes first because visualRect() depends on the scroll position.
    target.view->scrollTo(target.index);
    const QRect row = target.view->visualRect(target.index);
    QTest::mouseClick(target.view->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    settle();
}

void WidgetDriver::tapThrough(QWidget& target, std::optional<QPoint> at) const {
    QWidget* window = target.window();
    const QPoint point = target.mapTo(window, at.value_or(target.rect().center()));
    const QWidget* hit = window->childAt(point);
    if (!hit) {
        hit = window;
    }
    // A hit on a descendant counts as reaching the target, for example a label inside a button.
    if (hit != &target && !target.isAncestorOf(hit)) {
        throw TapMissed(QStringLiteral("A tap at the middle of %1 lands on %2 instead.")
                            .arg(nameOf(&target), nameOf(hit))
                            .toStdString());
    }
    // Sent to the QWindow, the click is dispatched by Qt to the widget under the point, as real
    // input is.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    settle();
}

void WidgetDriver::tapThrough(const ShownRow& target) const {
    if (!target.view || !target.index.isValid()) {
        fail(QStringLiteral("The row to tap is gone."));
    }
    target.view->scrollTo(target.index);
    // Work queued by the scroll runs before the row's rectangle is read. That rectangle is in
    // viewport coordinates, so the viewport is the widget tapped.
    settle();
    QWidget* viewport = target.view->viewport();
    tapThrough(*viewport, target.view->visualRect(target.index).center());
}

void WidgetDriver::pressKey(Qt::Key pressed, Qt::KeyboardModifiers modifiers) const {
    QWidget* window = m_root ? m_root->window() : &topLayer();
    QTest::keyClick(window->windowHandle(), pressed, modifiers);
    settle();
}

void WidgetDriver::type(const QString& key, const QString& text) const {
    QWidget& target = find(key);
    target.setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(&target, text);
    settle();
}

void WidgetDriver::reach(QWidget& target) const {
    scrollIntoSight(&target);
    settle();
}

void WidgetDriver::press(const QString& key, Qt::Key pressed, Qt::KeyboardModifiers modifiers) const {
    QTest::keyClick(&find(key), pressed, modifiers);
    settle();
}

void WidgetDriver::waitGone(const QString& key) const {
    // isShown() counts rows as well, so this also waits for a keyed row to leave its model or for
    // its view to hide.
    if (!waitUntil([&] { return !isShown(key); })) {
        fail(QStringLiteral("«%1» is still shown after %2 s.").arg(key).arg(kCeiling.count() / 1000));
    }
}

void WidgetDriver::settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        // processEvents() alone does not carry out deleteLater() requests made at this level, so
        // they are sent explicitly. Repeating the pair lets events posted by one pass run in the
        // next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void WidgetDriver::rest() {
    settle();
    // Ending one animation may start the next (a flight lands and the total bumps).
    for (int round = 0; round < 10; ++round) {
        // Running animations are collected afresh each round, as settle() may have started or
        // deleted some. After ten rounds the method returns even if a chain of animations still
        // goes on.
        const QList<QAbstractAnimation*> running = endingAnimations();
        if (running.isEmpty()) {
            return;
        }
        for (QAbstractAnimation* animation : running) {
            // Jumping to the total duration applies the end value and finishes a forward animation
            // at once: a 60-second slide takes no real wait.
            animation->setCurrentTime(animation->totalDuration());
        }
        settle();
    }
}

bool WidgetDriver::waitUntil(const std::function<bool()>& condition) {
    // Events are processed between checks, so timers and animations advance while waiting, and a
    // condition that already holds returns without delay.
    return QTest::qWaitFor(condition, static_cast<int>(kCeiling.count()));
}

void WidgetDriver::fail(const QString& what) const {
    // For a missing «cobrar» the text reads: No QWidget «cobrar» is shown. Shown: nombre, guardar.
    throw WidgetNotFound(
        (what + QStringLiteral(" Shown: ") + shownKeys().join(QStringLiteral(", "))).toStdString());
}

} // namespace tepali::test
