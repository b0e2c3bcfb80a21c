#include "tepali_ui/testing/screen_checks.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <utility>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QWindow>

#include "tepali_ui/input/enter_key.h"
#include "tepali_ui/input/pad_key.h"
#include "tepali_ui/lists/item_key_role.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/widgets/layer_role.h"
#include "tepali_ui/widgets/placed_by_hand.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali::test {

namespace {

bool isQtOwn(const QWidget* widget) {
    return widget->objectName().startsWith(QStringLiteral("qt_"));
}

/// Whether a person acts on `widget`: a button, a field, a slider, or any widget that takes the
/// focus or shows the hand cursor (or the cross of a canvas drawn on). Scroll areas take the focus to scroll,
/// the rows of an item view are its controls rather than the view, and Qt's inner parts of a field (a spin
/// box's arrows, a text field's icons) belong to the field.
bool isControl(const QWidget* widget) {
    if (isQtOwn(widget) || qobject_cast<const QScrollBar*>(widget) || widget->isWindow() ||
        qobject_cast<const WindowLayer*>(widget) || qobject_cast<const QAbstractItemView*>(widget)) {
        return false;
    }
    for (const QWidget* up = widget->parentWidget(); up; up = up->isWindow() ? nullptr : up->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QComboBox*>(up) ||
            qobject_cast<const QLineEdit*>(up)) {
            return false;
        }
    }
    if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
        qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget) ||
        qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
        qobject_cast<const QAbstractSlider*>(widget)) {
        return true;
    }
    if (qobject_cast<const QAbstractScrollArea*>(widget)) {
        return false;
    }
    // A hand to tap it, or a cross to draw on it (a signature's canvas).
    const bool ownCursor =
        widget->testAttribute(Qt::WA_SetCursor) &&
        (widget->cursor().shape() == Qt::PointingHandCursor || widget->cursor().shape() == Qt::CrossCursor);
    return widget->focusPolicy() != Qt::NoFocus || ownCursor;
}

/// `rect` of `widget` in `top`'s coordinates, whether `widget` lies inside `top` or around it.
QRect rectIn(const QWidget* widget, const QRect& rect, const QWidget* top) {
    return QRect(top->mapFromGlobal(widget->mapToGlobal(rect.topLeft())), rect.size());
}

/// `widget`'s rectangle in `top`'s coordinates.
QRect rectIn(const QWidget* widget, const QWidget* top) {
    return rectIn(widget, widget->rect(), top);
}

QString rectText(const QRect& rect) {
    return QStringLiteral("(%1,%2 %3×%4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

/// The nearest keyed ancestor of `widget`, as " in «key»"; empty when none is keyed.
QString insideOf(const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (!up->objectName().isEmpty() && !isQtOwn(up)) {
            return QStringLiteral(" in «%1»").arg(up->objectName());
        }
    }
    return {};
}

/// The text a button, a label or an elided label shows; empty for any other widget.
QString textOf(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* elided = qobject_cast<const ElidedLabel*>(widget)) {
        return elided->text();
    }
    return {};
}

/// «key» Class, or the text and the nearest keyed ancestor of a control with no key.
QString describe(const QWidget* widget) {
    const QString type = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) {
        return QStringLiteral("«%1» %2").arg(widget->objectName(), type);
    }
    const QString shown = textOf(widget);
    const QString text = shown.isEmpty() ? QString() : QStringLiteral(" “%1”").arg(shown);
    return QStringLiteral("(no key)%1 %2%3").arg(text, type, insideOf(widget));
}

/// A place a finger taps: a control, a row of an item view, or an entry of a menu.
struct Tappable {
    /// The control; the item view of a row; the menu of an entry.
    QWidget* widget = nullptr;
    QPersistentModelIndex row{};
    QAction* entry = nullptr;

    /// The widget whose rectangle holds the place: the control, a row's viewport, an entry's menu.
    QWidget* holder() const {
        if (row.isValid()) {
            return static_cast<QAbstractItemView*>(widget)->viewport();
        }
        return widget;
    }
    /// The first widget that cuts the place: the control's parent, a row's viewport, an entry's menu.
    const QWidget* firstCut() const { return row.isValid() || entry ? holder() : widget->parentWidget(); }
    /// Its rectangle in `holder()`'s coordinates.
    QRect local() const {
        if (row.isValid()) {
            return static_cast<QAbstractItemView*>(widget)->visualRect(row);
        }
        if (entry) {
            return static_cast<QMenu*>(widget)->actionGeometry(entry);
        }
        return widget->rect();
    }
    QRect in(const QWidget* top) const { return rectIn(holder(), local(), top); }
    QString key() const {
        if (row.isValid()) {
            return row.data(kItemKeyRole).toString();
        }
        return entry ? entry->objectName() : widget->objectName();
    }
    bool isShown() const {
        if (row.isValid()) {
            const auto* list = qobject_cast<const QListView*>(widget);
            return widget->isVisible() && !(list && list->isRowHidden(row.row())) && !local().isEmpty();
        }
        return widget->isVisible();
    }
    QString described() const {
        if (!row.isValid() && !entry) {
            return describe(widget);
        }
        const QString what = row.isValid() ? QStringLiteral("row") : QStringLiteral("entry");
        const QString text = row.isValid() ? row.data(Qt::DisplayRole).toString() : entry->text();
        const QString name =
            key().isEmpty() ? QStringLiteral("(no key) “%1”").arg(text) : QStringLiteral("«%1»").arg(key());
        return QStringLiteral("%1 %2 of %3").arg(name, what, describe(widget));
    }
};

/// The shown rows of `view` with their places.
void addRows(QAbstractItemView* view, QList<Tappable>& found) {
    const QAbstractItemModel* model = view->model();
    for (int row = 0; model && row < model->rowCount(view->rootIndex()); ++row) {
        const Tappable place{view, QPersistentModelIndex(model->index(row, 0, view->rootIndex()))};
        if (place.isShown()) {
            found.append(place);
        }
    }
}

/// The visible controls, rows and menu entries of `top`'s window that lie in `top`, in the order of
/// its tree; only the uncovered ones (on the top layer) with `uncovered`.
QList<Tappable> tappablesOf(const QWidget* top, bool uncovered) {
    QList<Tappable> found;
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->window() != top->window() ||
            (uncovered && !WindowLayer::isUncovered(widget))) {
            continue;
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            addRows(view, found);
        } else if (isControl(widget)) {
            found.append({widget});
        }
    }
    if (auto* menu = qobject_cast<QMenu*>(const_cast<QWidget*>(top))) {
        for (QAction* action : menu->actions()) {
            if (action->isVisible() && !action->isSeparator()) {
                found.append({menu, {}, action});
            }
        }
    }
    return found;
}

/// Lets the checks ask a button which of its points take a click.
struct ButtonHit : QAbstractButton {
    static bool at(const QAbstractButton& button, QPoint point) {
        return (button.*(&ButtonHit::hitButton))(point);
    }
};

/// The part of `place` that reacts to a tap, in its holder's coordinates: a button's points that
/// take a click (a check box's box and text, not the room its layout gives it), a row, an entry.
QRect reactingPart(const Tappable& place) {
    const QRect whole = place.local();
    const auto* button =
        place.row.isValid() || place.entry ? nullptr : qobject_cast<const QAbstractButton*>(place.widget);
    if (!button || whole.isEmpty()) {
        return whole;
    }
    const auto hits = [button](int x, int y) { return ButtonHit::at(*button, QPoint(x, y)); };
    if (hits(whole.left(), whole.top()) && hits(whole.right(), whole.top()) &&
        hits(whole.left(), whole.bottom()) && hits(whole.right(), whole.bottom())) {
        return whole;
    }
    // Every other point first, then the points next to the edges found.
    QRect found;
    for (int y = whole.top(); y <= whole.bottom(); y += 2) {
        for (int x = whole.left(); x <= whole.right(); x += 2) {
            if (hits(x, y)) {
                found |= QRect(x, y, 1, 1);
            }
        }
    }
    if (found.isEmpty()) {
        return found;
    }
    const auto anyIn = [&](int left, int top, int right, int bottom) {
        for (int y = std::max(top, whole.top()); y <= std::min(bottom, whole.bottom()); ++y) {
            for (int x = std::max(left, whole.left()); x <= std::min(right, whole.right()); ++x) {
                if (hits(x, y)) {
                    return true;
                }
            }
        }
        return false;
    };
    const QRect coarse = found;
    if (anyIn(coarse.left() - 1, coarse.top() - 1, coarse.left() - 1, coarse.bottom() + 1)) {
        found.setLeft(coarse.left() - 1);
    }
    if (anyIn(coarse.right() + 1, coarse.top() - 1, coarse.right() + 1, coarse.bottom() + 1)) {
        found.setRight(coarse.right() + 1);
    }
    if (anyIn(coarse.left() - 1, coarse.top() - 1, coarse.right() + 1, coarse.top() - 1)) {
        found.setTop(coarse.top() - 1);
    }
    if (anyIn(coarse.left() - 1, coarse.bottom() + 1, coarse.right() + 1, coarse.bottom() + 1)) {
        found.setBottom(coarse.bottom() + 1);
    }
    return found;
}

/// A scroll area that shows one row sideways (a row of chips, with or without a bar, dragged by a
/// finger): it never scrolls up or down.
bool isSidewaysStrip(const QAbstractScrollArea* area) {
    return area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
}

/// The part of a place a person sees without scrolling, and the part the page shows once
/// scrolled, in `top`'s coordinates: every ancestor up to the window cuts both, except that inside
/// a scroll area's view the second is cut only across the direction the area scrolls.
struct Seen {
    QRect now;
    QRect scrolled;
};

/// What shows of `whole` (in `top`'s coordinates) inside `from` and its ancestors up to its window.
Seen seenOf(const QRect& whole, const QWidget* from, const QWidget* top) {
    Seen seen{whole, whole};
    bool freeUpDown = false;
    bool freeSideways = false;
    for (const QWidget* up = from; up; up = up->isWindow() ? nullptr : up->parentWidget()) {
        const QRect area = rectIn(up, top);
        seen.now &= area;
        const auto* scroller =
            up->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(up->parentWidget()) : nullptr;
        if (scroller && scroller->viewport() == up) {
            (isSidewaysStrip(scroller) ? freeSideways : freeUpDown) = true;
        }
        QRect across = area;
        if (freeUpDown) {
            across.setTop(seen.scrolled.top());
            across.setBottom(seen.scrolled.bottom());
        }
        if (freeSideways) {
            across.setLeft(seen.scrolled.left());
            across.setRight(seen.scrolled.right());
        }
        seen.scrolled &= across;
    }
    return seen;
}

Seen seenOf(const QWidget* widget, const QWidget* top) {
    return seenOf(rectIn(widget, top), widget->parentWidget(), top);
}

/// A shown widget stacked above `control` inside the page it belongs to (a later sibling of it or of
/// one of its ancestors below `top`: a footer, a bar or an overlay laid over it) that hides part of
/// it from a finger, with the part it hides, in `top`'s coordinates; none when nothing covers it. A
/// widget that lets taps through covers nothing, nor does another control (the tap lands on one of
/// the two), nor what `top` itself lays over all its pages (a passing message).
struct Cover {
    const QWidget* over = nullptr;
    QRect hidden;
};

Cover coverOf(const QWidget* control, const QWidget* top, const QRect& seen) {
    for (const QWidget* below = control; below && below != top; below = below->parentWidget()) {
        const QWidget* parent = below->parentWidget();
        if (!parent || parent == top || below->isWindow()) {
            break;
        }
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(below) + 1; i < siblings.size(); ++i) {
            const auto* sibling = qobject_cast<const QWidget*>(siblings[i]);
            if (!sibling || !sibling->isVisible() || sibling->isWindow() ||
                sibling->testAttribute(Qt::WA_TransparentForMouseEvents) || isControl(sibling) ||
                qobject_cast<const WindowLayer*>(sibling)) {
                continue;
            }
            const QRect hidden = seen & seenOf(sibling, top).now;
            if (!hidden.isEmpty()) {
                return {sibling, hidden};
            }
        }
    }
    return {};
}

/// The scroll area whose view `widget` scrolls in, none when it scrolls in none.
QAbstractScrollArea* scrollerOf(const QWidget* widget) {
    for (const QWidget* up = widget; up && !up->isWindow(); up = up->parentWidget()) {
        auto* area = up->parentWidget() ? qobject_cast<QAbstractScrollArea*>(up->parentWidget()) : nullptr;
        if (area && area->viewport() == up) {
            return area;
        }
    }
    return nullptr;
}

/// The place of `place` in the content its scroll area scrolls (`scroller`), which a scroll does
/// not change; in its window without one.
QPoint placeInContent(const Tappable& place, const QWidget* scroller) {
    const QWidget* holder = place.holder();
    const QRect rect = place.local();
    if (const auto* scroll = qobject_cast<const QScrollArea*>(scroller); scroll && scroll->widget()) {
        return holder->mapTo(scroll->widget(), rect.topLeft());
    }
    const QPoint inWindow = place.in(holder->window()).topLeft();
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(scroller)) {
        return inWindow + QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    }
    return inWindow;
}

/// The scroll areas around `scroller`, outwards, each with the top of that area in the content of
/// the area around it (in the window after the last).
QList<std::pair<QPointer<QWidget>, int>> enclosingOf(QWidget* scroller) {
    QList<std::pair<QPointer<QWidget>, int>> enclosing;
    for (QWidget* area = scroller; area;) {
        QWidget* around = scrollerOf(area);
        enclosing.append({around, placeInContent(Tappable{area}, around).y()});
        area = around;
    }
    return enclosing;
}

/// The windows shown now, the driver's root's first.
QList<QWidget*> shownWindows(const WidgetDriver& driver) {
    QList<QWidget*> windows;
    for (const QWidget* layer : driver.topLayers()) {
        windows.append(layer->window());
    }
    return windows;
}

/// The first of `places` on the top layer of its window, none when every one is covered.
std::optional<Tappable> uncoveredOf(const QList<Tappable>& places) {
    for (const Tappable& place : places) {
        if (WindowLayer::isUncovered(place.widget)) {
            return place;
        }
    }
    return std::nullopt;
}

/// The visible widgets of the top layer of each shown window and pop-up, each with its layer.
QList<std::pair<const QWidget*, const QWidget*>> widgetsOnTop(const WidgetDriver& driver) {
    QList<std::pair<const QWidget*, const QWidget*>> found;
    for (const QWidget* top : driver.topLayers()) {
        for (const QWidget* widget : top->findChildren<QWidget*>()) {
            if (widget->isVisible() && widget->window() == top->window() &&
                WindowLayer::isUncovered(widget)) {
                found.emplaceBack(widget, top);
            }
        }
    }
    return found;
}

/// The visible scroll areas of the top layer of each shown window and pop-up.
QList<const QAbstractScrollArea*> areasOnTop(const WidgetDriver& driver) {
    QList<const QAbstractScrollArea*> found;
    for (const auto& [widget, top] : widgetsOnTop(driver)) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(widget)) {
            found.append(area);
        }
    }
    return found;
}

/// Whether `layout`, or a layout inside it, holds `widget`.
bool inLayout(const QLayout* layout, const QWidget* widget) {
    if (layout->indexOf(widget) >= 0) {
        return true;
    }
    for (int i = 0; i < layout->count(); ++i) {
        const QLayout* inner = layout->itemAt(i)->layout();
        if (inner && inLayout(inner, widget)) {
            return true;
        }
    }
    return false;
}

/// Whether `widget`'s parent places it: its layout holds it, or the parent is one of Qt's own
/// containers that places what it holds (a scroll area its view, bars and content, a field its
/// buttons, a menu, a splitter).
bool placedByItsParent(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (parent->layout() && inLayout(parent->layout(), widget)) {
        return true;
    }
    if (qobject_cast<const QAbstractScrollArea*>(parent) || qobject_cast<const QLineEdit*>(parent) ||
        qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent) ||
        qobject_cast<const QSplitter*>(parent) || qobject_cast<const QTabBar*>(parent) ||
        qobject_cast<const QMenu*>(parent) || isQtOwn(parent)) {
        return true;
    }
    const auto* area =
        parent->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
    return area && area->viewport() == parent;
}

/// Whether `widget` is a field a person types into.
bool isField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

/// Whether `widget` stands inside a part of `top` given `role` (itself included).
bool insideRole(const QWidget* widget, const QWidget* top, LayerRole role) {
    for (const QWidget* up = widget; up && up != top; up = up->parentWidget()) {
        if (layerRoleOf(up) == role) {
            return true;
        }
    }
    return false;
}

/// How far the scroll areas around `widget` are scrolled down, added up: how far it would move down
/// were each scrolled back to its top.
int scrolledDownAround(const QWidget* widget) {
    int by = 0;
    for (const QWidget* up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        const auto* area =
            up->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(up->parentWidget()) : nullptr;
        if (area && area->viewport() == up) {
            by += area->verticalScrollBar()->value();
        }
    }
    return by;
}

/// `widget`'s rectangle in `top`, and the part of it that shows, as they would be were every scroll
/// area around it scrolled back to its top: where the layer shows it before a person scrolls.
std::pair<QRect, QRect> unscrolledOf(const QWidget* widget, const QWidget* top) {
    const QRect whole = rectIn(widget, top).translated(0, scrolledDownAround(widget));
    QRect seen = whole;
    for (const QWidget* up = widget->parentWidget(); up; up = up->isWindow() ? nullptr : up->parentWidget()) {
        seen &= rectIn(up, top).translated(0, scrolledDownAround(up));
    }
    return {whole, seen};
}

/// A text that carries a price or an amount: "S/" and a figure.
bool carriesAmount(const QString& text) {
    static const QRegularExpression amount(QStringLiteral("S/\\s*-?\\d"));
    return amount.match(text).hasMatch();
}

/// Whether `top` shows a keypad.
bool holdsKeypad(const QWidget* top) {
    const QList<PadKey*> keys = top->findChildren<PadKey*>();
    return std::any_of(keys.begin(), keys.end(), [top](const PadKey* key) {
        return key->isVisible() && key->window() == top->window();
    });
}

/// Whether `widget` is a quick amount of `top`'s keypad: a button beside the keys that puts in an
/// amount it shows ("S/ 50.00"), which a person taps instead of typing it.
bool isQuickAmount(const QWidget* widget, const QWidget* top) {
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button && !qobject_cast<const PadKey*>(widget) && carriesAmount(button->text()) &&
           holdsKeypad(top);
}

/// Whether `widget` is an option of a choice the layer asks for and that is not made yet: a button of
/// an exclusive group none of whose buttons is chosen. A person cannot take such a choice back to
/// none, so a choice that may stay unmade offers "none" among its options: one with nothing chosen
/// is a question the layer waits for (the reason a cash movement needs), which the person has to
/// see to know it is asked.
bool isOpenChoice(const QWidget* widget) {
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    const QButtonGroup* group = button ? button->group() : nullptr;
    return group && group->exclusive() && !group->checkedButton();
}

/// What makes `widget` one of `top`'s primary controls, or nothing when it is none.
QString primaryRoleOf(const QWidget* widget, const QWidget* top) {
    if (qobject_cast<const PadKey*>(widget)) {
        return QStringLiteral("a key of a keypad");
    }
    if (isQuickAmount(widget, top)) {
        return QStringLiteral("a quick amount of the keypad");
    }
    if (isOpenChoice(widget)) {
        return QStringLiteral("an option of a choice not yet made");
    }
    const std::optional<LayerRole> role = layerRoleOf(widget);
    if (role == LayerRole::typed) {
        return QStringLiteral("what the keypad types into");
    }
    if (role == LayerRole::wayOut) {
        return QStringLiteral("the way out");
    }
    if (role == LayerRole::primary) {
        return QStringLiteral("a part needed at once");
    }
    if (!isControl(widget)) {
        return {};
    }
    if (widget == QApplication::focusWidget() && isField(widget)) {
        return QStringLiteral("the field being typed into");
    }
    if (insideRole(widget, top, LayerRole::actions)) {
        return QStringLiteral("an action of the layer");
    }
    if (qobject_cast<const QAbstractButton*>(widget) &&
        widget->property("tepaliVariant").toString() == QStringLiteral("filled")) {
        return QStringLiteral("the main button");
    }
    return {};
}

/// The height of the tallest row `view` shows.
int tallestRowOf(const QAbstractItemView* view) {
    int tallest = 0;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; model && row < model->rowCount(view->rootIndex()); ++row) {
        tallest = std::max(tallest, view->visualRect(model->index(row, 0, view->rootIndex())).height());
    }
    return tallest;
}

/// The height of the tallest row `area` scrolls: one row of a list, or the tallest control or card
/// that scrolls in its view (a list inside it counts by its rows).
int tallestRowIn(const QAbstractScrollArea* area) {
    if (const auto* view = qobject_cast<const QAbstractItemView*>(area)) {
        return tallestRowOf(view);
    }
    int tallest = 0;
    for (const QWidget* widget : area->viewport()->findChildren<QWidget*>()) {
        const auto* view = qobject_cast<const QAbstractItemView*>(widget);
        if (!widget->isVisible() || !(view || isControl(widget)) || scrollerOf(widget) != area) {
            continue;
        }
        // A text shown in a text view (a paper) has lines for rows.
        const auto* text = qobject_cast<const QTextEdit*>(widget);
        if (text && text->isReadOnly()) {
            continue;
        }
        tallest = std::max(tallest, view ? tallestRowOf(view) : widget->height());
    }
    return tallest;
}

/// Whether the text `widget` shows needs more room than the widget has.
bool textOverflows(const QWidget* widget) {
    if (const auto* elided = qobject_cast<const ElidedLabel*>(widget)) {
        return elided->isCut();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->wordWrap()) {
            return label->heightForWidth(label->width()) > label->height();
        }
        const QString text = label->text();
        const bool plain = label->textFormat() == Qt::PlainText ||
                           (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(text));
        if (!plain) {
            const QSize needed = label->minimumSizeHint();
            return needed.width() > label->width() || needed.height() > label->height();
        }
        // The text as the label draws it, in the font it draws with, within its margins: a label that
        // scales its figure down to fit answers a minimum of its own, which says nothing of the figure.
        const int indent = std::max(label->indent(), 0);
        const QRect room = label->contentsRect().adjusted(label->margin() + indent, label->margin(),
                                                          -label->margin() - indent, -label->margin());
        const QSize needed = label->fontMetrics().size(0, text);
        return needed.width() > room.width() || needed.height() > room.height();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        // Between the paddings of the button's style, in the font it shows (a fitted label's).
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return button->fontMetrics().horizontalAdvance(button->text()) > room.width();
    }
    // A button that draws itself draws its text inside its rectangle.
    return widget->fontMetrics().horizontalAdvance(textOf(widget)) > widget->contentsRect().width();
}

/// Whether row `y` of `image` looks like row `y - 1` to a person: no pixel's colour differs by more
/// than a faint shadow's step.
bool sameAsRowAbove(const QImage& image, int y) {
    constexpr int kFaintStep = 6;
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const auto* above = reinterpret_cast<const QRgb*>(image.constScanLine(y - 1));
    for (int x = 0; x < image.width(); ++x) {
        if (std::abs(qRed(row[x]) - qRed(above[x])) > kFaintStep ||
            std::abs(qGreen(row[x]) - qGreen(above[x])) > kFaintStep ||
            std::abs(qBlue(row[x]) - qBlue(above[x])) > kFaintStep ||
            std::abs(qAlpha(row[x]) - qAlpha(above[x])) > kFaintStep) {
            return false;
        }
    }
    return true;
}

/// What a row of a layer shows to a person looking for something there.
enum class RowShows {
    /// Nothing: the row looks like the one above it and crosses no control.
    nothing,
    /// A control, or something drawn (a text, a picture, an edge, a divider).
    something,
    /// The room after the end of what a scroll area shows whole: where more rows would come.
    endOfList,
};

/// Whether `widget` lies in what `top` lays over its pages by hand (a passing message). A layer
/// places its own card or sheet by hand: that is what it shows, not something over it.
bool overThePages(const QWidget* widget, const QWidget* top) {
    if (qobject_cast<const WindowLayer*>(top)) {
        return false;
    }
    for (const QWidget* up = widget; up && up != top; up = up->parentWidget()) {
        if (up->parentWidget() == top && isPlacedByHand(up) && !qobject_cast<const WindowLayer*>(up)) {
            return true;
        }
    }
    return false;
}

/// The visible widgets of `top` that show something on their own: its controls and the widgets
/// without a visible child (a text, a picture, a divider), with their places in `top`.
QList<std::pair<const QWidget*, QRect>> shownPartsOf(const QWidget* top) {
    QList<std::pair<const QWidget*, QRect>> parts;
    for (const QWidget* widget : top->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->window() != top->window() || isQtOwn(widget) ||
            qobject_cast<const QScrollBar*>(widget) || overThePages(widget, top)) {
            continue;
        }
        const QList<QWidget*> children = widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        const bool leaf = std::none_of(children.begin(), children.end(),
                                       [](const QWidget* child) { return child->isVisible(); });
        if (isControl(widget) || leaf) {
            const QRect seen = seenOf(widget, top).now;
            if (!seen.isEmpty()) {
                parts.emplaceBack(widget, seen);
            }
        }
    }
    return parts;
}

/// What each row of `top` shows, from its top: a row that crosses a control shows it; any other
/// shows what is drawn on it, told by how it differs from the row above (scroll bars left out);
/// and the rows under the last thing a scroll area shows, when it shows the end of what it
/// scrolls, are the end of its list.
QList<RowShows> rowsOf(QWidget* top) {
    // Looked at in the layer's own pixels, one a row.
    QImage image = top->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.size() != top->size()) {
        image = image.scaled(top->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    image.setDevicePixelRatio(1);
    // Looked through: each row under them goes on as the row over them, leaving no edge of its own.
    QList<QRect> through;
    for (const QWidget* widget : top->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (widget->isVisible() && overThePages(widget, top)) {
            through.append(rectIn(widget, top));
        }
    }
    for (const QScrollBar* bar : top->findChildren<QScrollBar*>()) {
        if (bar->isVisible() && bar->window() == top->window()) {
            through.append(rectIn(bar, top));
        }
    }
    for (const QRect& part : through) {
        const QRect inside = part & image.rect();
        for (int y = std::max(1, inside.top()); !inside.isEmpty() && y <= inside.bottom(); ++y) {
            const auto* above = reinterpret_cast<const QRgb*>(image.constScanLine(y - 1));
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::copy(above + inside.left(), above + inside.right() + 1, row + inside.left());
        }
    }
    QList<RowShows> rows(image.height(), RowShows::nothing);
    for (int y = 0; y < image.height(); ++y) {
        if (y == 0 || !sameAsRowAbove(image, y)) {
            rows[y] = RowShows::something;
        }
    }
    const QRect face = top->rect();
    for (const Tappable& place : tappablesOf(top, true)) {
        if (overThePages(place.widget, top)) {
            continue;
        }
        const QRect seen = seenOf(place.in(top), place.firstCut(), top).now & face;
        for (int y = seen.top(); !seen.isEmpty() && y <= seen.bottom(); ++y) {
            rows[y] = RowShows::something;
        }
    }
    for (const QAbstractScrollArea* area : top->findChildren<QAbstractScrollArea*>()) {
        const QScrollBar* bar = area->verticalScrollBar();
        if (!area->isVisible() || area->window() != top->window() || !WindowLayer::isUncovered(area) ||
            isSidewaysStrip(area) || isField(area) || bar->value() < bar->maximum()) {
            continue;
        }
        const QRect view = seenOf(area->viewport(), top).now & face;
        int end = view.bottom();
        while (end >= view.top() && rows[end] != RowShows::something) {
            --end;
        }
        for (int y = std::max(end + 1, view.top()); !view.isEmpty() && y <= view.bottom(); ++y) {
            rows[y] = RowShows::endOfList;
        }
    }
    return rows;
}

/// Of `parts`, the one that starts nearest above row `y` (`above`), or that ends nearest below it;
/// none when there is none.
const QWidget* nearestPart(const QList<std::pair<const QWidget*, QRect>>& parts, int y, bool above) {
    const QWidget* nearest = nullptr;
    int best = 0;
    for (const auto& [widget, seen] : parts) {
        const int edge = above ? seen.top() : seen.bottom();
        if ((above ? edge < y : edge > y) && (!nearest || (above ? edge >= best : edge < best))) {
            nearest = widget;
            best = edge;
        }
    }
    return nearest;
}

} // namespace

StillnessCheck::StillnessCheck(const WidgetDriver& driver, QStringList adds)
    : m_adds(std::move(adds)) {
    QHash<QString, int> keys;
    for (const QWidget* window : shownWindows(driver)) {
        for (const Tappable& place : tappablesOf(window, false)) {
            const QString key = place.key();
            QWidget* scroller = scrollerOf(place.holder());
            m_placed.append({place.widget, place.row, place.row.isValid(), key, false, place.in(window),
                             scroller, placeInContent(place, scroller), enclosingOf(scroller)});
            ++keys[key];
            const auto* area = qobject_cast<const QAbstractScrollArea*>(scroller);
            if (area && std::none_of(m_scrolled.begin(), m_scrolled.end(),
                                     [&](const Scrolled& seen) { return seen.area == scroller; })) {
                m_scrolled.append({scroller, area->verticalScrollBar()->value()});
            }
        }
    }
    for (Placed& placed : m_placed) {
        placed.keyed = !placed.key.isEmpty() && keys.value(placed.key) == 1;
    }
}

QStringList StillnessCheck::moved(const QList<const QWidget*>& broughtIntoView) const {
    QHash<QString, QList<Tappable>> shownByKey;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            for (const Tappable& place : tappablesOf(window, false)) {
                shownByKey[place.key()].append(place);
            }
        }
    }
    // Where each control the input adds or takes away stands: now, else where it stood.
    // Its top in what its scroll area scrolls, then the top of that area in the next one out, and
    // so on to the window.
    struct Anchor {
        QString key;
        QList<std::pair<QPointer<QWidget>, int>> tops;
    };
    QList<Anchor> anchors;
    for (const QString& key : m_adds) {
        std::optional<Tappable> shown = uncoveredOf(shownByKey.value(key));
        // A part that holds its controls (a money field) is named by its own key.
        for (QWidget* window : shown ? QList<QWidget*>{} : QApplication::topLevelWidgets()) {
            for (QWidget* part :
                 window->isVisible() ? window->findChildren<QWidget*>(key) : QList<QWidget*>{}) {
                if (!shown && part->isVisible() && WindowLayer::isUncovered(part)) {
                    shown = Tappable{part};
                }
            }
        }
        if (shown) {
            QWidget* scroller = scrollerOf(shown->holder());
            anchors.append(
                {key,
                 QList<std::pair<QPointer<QWidget>, int>>{{scroller, placeInContent(*shown, scroller).y()}} +
                     enclosingOf(scroller)});
            continue;
        }
        for (const Placed& placed : m_placed) {
            if (placed.key == key) {
                anchors.append(
                    {key, QList<std::pair<QPointer<QWidget>, int>>{{placed.scroller, placed.inContent.y()}} +
                              placed.enclosing});
                break;
            }
        }
    }
    QStringList faults;
    for (const Placed& placed : m_placed) {
        std::optional<Tappable> now;
        if (placed.keyed) {
            now = uncoveredOf(shownByKey.value(placed.key));
        } else if (placed.control && (!placed.wasRow || placed.row.isValid())) {
            const Tappable same{placed.control, placed.row};
            if (same.isShown() && WindowLayer::isUncovered(same.widget)) {
                now = same;
            }
        }
        if (!now) {
            continue;
        }
        // Compared in the innermost column the two share: a control below the area that holds the
        // added one (a dialog's footer), or in an area below it (a sheet's body under its header),
        // lies after it; one above it in its own column does not.
        QList<std::pair<QPointer<QWidget>, int>> columns{{placed.scroller, placed.inContent.y()}};
        columns += placed.enclosing;
        const bool addedOrAfter = std::any_of(anchors.begin(), anchors.end(), [&](const Anchor& anchor) {
            if (placed.key == anchor.key) {
                return true;
            }
            for (const auto& [scroller, top] : columns) {
                for (const auto& [anchorScroller, anchorTop] : anchor.tops) {
                    if (scroller == anchorScroller) {
                        return top >= anchorTop;
                    }
                }
            }
            return false;
        });
        const QWidget* scroller = scrollerOf(now->holder());
        const bool scrolledToShow =
            placed.scroller && scroller == placed.scroller &&
            placeInContent(*now, scroller) == placed.inContent &&
            std::any_of(broughtIntoView.begin(), broughtIntoView.end(), [&](const QWidget* shown) {
                return shown && scrollerOf(shown) == placed.scroller && neededAScroll(shown);
            });
        const QRect where = now->in(now->holder()->window());
        if (where != placed.where && !addedOrAfter && !scrolledToShow) {
            faults.append(QStringLiteral("%1 moved %2 → %3")
                              .arg(now->described(), rectText(placed.where), rectText(where)));
        }
    }
    return faults;
}

bool StillnessCheck::neededAScroll(const QWidget* shown) const {
    const QAbstractScrollArea* area = scrollerOf(shown);
    const auto before = std::find_if(m_scrolled.begin(), m_scrolled.end(),
                                     [&](const Scrolled& seen) { return seen.area == area; });
    if (!area || before == m_scrolled.end()) {
        return true;
    }
    const auto* scroll = qobject_cast<const QScrollArea*>(area);
    const int top = scroll && scroll->widget()
                        ? shown->mapTo(scroll->widget(), QPoint()).y()
                        : shown->mapTo(area->viewport(), QPoint()).y() + area->verticalScrollBar()->value();
    return top < before->value || top + shown->height() > before->value + area->viewport()->height();
}

QStringList containmentFaults(const WidgetDriver& driver) {
    QStringList faults;
    const QList<QWidget*> tops = driver.topLayers();
    const QWidget* screen = tops.isEmpty() ? nullptr : tops.first()->window();
    for (const QWidget* top : tops) {
        if (top->isWindow() && top != screen && top->windowType() == Qt::Popup) {
            const QRect whole = rectIn(top, top->rect(), screen);
            const QRect shown = whole & screen->rect();
            if (shown != whole) {
                faults.append(QStringLiteral("%1 pops out of the window: %2 of it shows, %3")
                                  .arg(describe(top), rectText(shown), rectText(whole)));
            }
        }
        for (const QAbstractScrollArea* area : top->findChildren<QAbstractScrollArea*>()) {
            // Fields are controls, checked below.
            if (!area->isVisible() || area->window() != top->window() || !WindowLayer::isUncovered(area) ||
                isControl(area)) {
                continue;
            }
            const QRect whole = rectIn(area, top);
            const QRect shown = seenOf(area, top).scrolled;
            if (shown != whole) {
                faults.append(QStringLiteral("%1 is cut off: %2 of it shows, %3")
                                  .arg(describe(area), rectText(shown), rectText(whole)));
            }
            if (isSidewaysStrip(area)) {
                continue;
            }
            const auto* scroll = qobject_cast<const QScrollArea*>(area);
            const int wide = scroll && scroll->widget() ? scroll->widget()->width() : 0;
            if (area->horizontalScrollBar()->maximum() > 0 || wide > area->viewport()->width()) {
                faults.append(QStringLiteral("%1 scrolls sideways: content %2 px wide in a view of %3 px")
                                  .arg(describe(area))
                                  .arg(std::max(wide, area->viewport()->width() +
                                                          area->horizontalScrollBar()->maximum()))
                                  .arg(area->viewport()->width()));
            }
        }
        for (const Tappable& place : tappablesOf(top, true)) {
            const QRect whole = place.in(top);
            const Seen seen = seenOf(whole, place.firstCut(), top);
            const QString said = place.described();
            if (seen.scrolled != whole) {
                faults.append(QStringLiteral("%1 is cut off: %2 of it shows, %3")
                                  .arg(said, rectText(seen.scrolled), rectText(whole)));
            }
            if (const Cover cover = coverOf(place.holder(), top, seen.now); cover.over) {
                faults.append(QStringLiteral("%1 is covered by %2: %3 of it hidden, %4")
                                  .arg(said, describe(cover.over), rectText(cover.hidden), rectText(whole)));
            }
            const QRect reacting = reactingPart(place);
            if (reacting.width() < kLeastTouchSide || reacting.height() < kLeastTouchSide) {
                if (reacting.size() == place.local().size()) {
                    faults.append(QStringLiteral("%1 is %2×%3 px, under %4×%4")
                                      .arg(said)
                                      .arg(reacting.width())
                                      .arg(reacting.height())
                                      .arg(kLeastTouchSide));
                } else {
                    faults.append(QStringLiteral("%1 takes a tap on %2×%3 px of its %4×%5, under %6×%6")
                                      .arg(said)
                                      .arg(reacting.width())
                                      .arg(reacting.height())
                                      .arg(place.local().width())
                                      .arg(place.local().height())
                                      .arg(kLeastTouchSide));
                }
            }
        }
    }
    return faults;
}

QStringList enterFaults(const WidgetDriver& driver) {
    QAbstractButton* main = mainActionOf(&driver.topLayer());
    const QWidget* focus = QApplication::focusWidget();
    if (!main || (focus && keepsEnter(focus))) {
        return {};
    }
    const QString action = describe(main);
    const QString focused = focus ? describe(focus) : QStringLiteral("nothing");
    int ran = 0;
    const QPointer<QAbstractButton> alive(main);
    const QMetaObject::Connection counting =
        QObject::connect(main, &QAbstractButton::clicked, [&ran] { ++ran; });
    driver.pressKey(Qt::Key_Return);
    if (alive) {
        QObject::disconnect(counting);
    }
    if (ran == 0) {
        return {QStringLiteral("Enter did not run %1, the main action, with the focus on %2")
                    .arg(action, focused)};
    }
    return {};
}

namespace {

/// How a field draws itself now: with its border in the focus colour, and with a selection in it.
struct FieldLook {
    bool focused = false;
    /// A caret blinking in it, which says the keys go there as its border does.
    bool caret = false;
    bool selected = false;
};

/// Whether `pixel` is drawn in `colour`, give or take the blending of an edge.
bool drawnIn(QRgb pixel, QRgb colour) {
    constexpr int kBlend = 40;
    return std::abs(qRed(pixel) - qRed(colour)) <= kBlend &&
           std::abs(qGreen(pixel) - qGreen(colour)) <= kBlend &&
           std::abs(qBlue(pixel) - qBlue(colour)) <= kBlend;
}

/// Whether `image` of `field` shows a caret after its text: a line in the text's colour down most of
/// the cursor's height where the cursor stands at the text's end, beyond every letter.
bool drawsCaretAtEnd(const QLineEdit* field, const QImage& image) {
    if (field->text().isEmpty() || field->cursorPosition() != field->text().size()) {
        return false;
    }
    const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRgb ink = field->palette().color(QPalette::Text).rgb();
    for (int x = cursor.center().x() - 1; x <= cursor.center().x() + 1; ++x) {
        if (x < 0 || x >= image.width()) {
            continue;
        }
        int inked = 0;
        for (int y = std::max(cursor.top(), 0); y <= std::min(cursor.bottom(), image.height() - 1); ++y) {
            inked += drawnIn(image.pixel(x, y), ink) ? 1 : 0;
        }
        if (inked * 10 >= cursor.height() * 7) {
            return true;
        }
    }
    return false;
}

/// What `field` draws: its border in the focus colour at the middle of its left or top edge, or a
/// caret after its text; and a block of the selection's colour inside it (a run across several
/// rows, where text is thin).
FieldLook lookOf(QLineEdit* field) {
    const QImage image = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The theme's colour of a focused field's border and of a selection.
    const QRgb focus = TepaliColors::kBrandPurple;
    FieldLook look;
    constexpr int kBorder = 3;
    for (int inset = 0; inset < kBorder && !look.focused; ++inset) {
        look.focused = drawnIn(image.pixel(inset, image.height() / 2), focus) ||
                       drawnIn(image.pixel(image.width() / 2, inset), focus);
    }
    look.caret = drawsCaretAtEnd(field, image);
    // Inside the border and clear of its rounded corners.
    constexpr int kInsideX = 16;
    constexpr int kInsideY = 5;
    constexpr int kRun = 6;
    constexpr int kRows = 4;
    int rows = 0;
    for (int y = kInsideY; y < image.height() - kInsideY; ++y) {
        int run = 0;
        int longest = 0;
        for (int x = kInsideX; x < image.width() - kInsideX; ++x) {
            run = drawnIn(image.pixel(x, y), focus) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        rows += longest >= kRun ? 1 : 0;
    }
    look.selected = rows >= kRows;
    return look;
}

/// The widgets a key press of `key` reached, as an event filter on each hears it.
class KeyHeard : public QObject {
public:
    explicit KeyHeard(Qt::Key key)
        : m_key(key) {}

    QList<const QObject*> by;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == m_key &&
            !by.contains(watched)) {
            by.append(watched);
        }
        return false;
    }

private:
    Qt::Key m_key;
};

/// The fields of `driver`'s shown windows a person types into, shown or not: not those that draw
/// nothing of their own (a code's boxes show what its hidden field holds) nor Qt's inner ones.
QList<QLineEdit*> typedFields(const WidgetDriver& driver) {
    QList<QLineEdit*> fields;
    QList<const QWidget*> windows;
    for (const QWidget* layer : driver.topLayers()) {
        if (!windows.contains(layer->window())) {
            windows.append(layer->window());
        }
    }
    for (const QWidget* window : windows) {
        for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
            if (!isQtOwn(field) && !field->isReadOnly() && !field->property("invisible").toBool() &&
                !qobject_cast<QAbstractSpinBox*>(field->parentWidget()) &&
                !qobject_cast<QComboBox*>(field->parentWidget())) {
                fields.append(field);
            }
        }
    }
    return fields;
}

} // namespace

QStringList nextKeyFaults(const WidgetDriver& driver, Qt::Key digit, QPointer<QLineEdit>* into) {
    struct Before {
        QPointer<QLineEdit> field;
        QString text;
        bool shown;
        FieldLook look;
    };
    QList<Before> before;
    for (QLineEdit* field : typedFields(driver)) {
        before.append(
            {field, field->text(), field->isVisible(), field->isVisible() ? lookOf(field) : FieldLook{}});
    }
    // The field the key reaches, whoever hands it over (the focus, or a layer's own rule for keys
    // typed with nothing focused); a field the program writes in answer (a cash that follows the
    // amount) did not take it.
    KeyHeard heard(digit);
    for (const Before& field : before) {
        field.field->installEventFilter(&heard);
    }
    driver.pressKey(digit);

    QStringList faults;
    QList<const Before*> took;
    for (const Before& field : before) {
        if (field.field && heard.by.contains(field.field.data())) {
            took.append(&field);
        }
    }
    if (took.size() > 1) {
        QStringList names;
        for (const Before* field : took) {
            names.append(describe(field->field));
        }
        faults.append(QStringLiteral("the digit went into %1").arg(names.join(QStringLiteral(" and "))));
    }
    const Before* target = took.isEmpty() ? nullptr : took.constFirst();
    if (into) {
        *into = target ? target->field : nullptr;
    }
    const QString went = target ? describe(target->field) : QStringLiteral("no field");
    if (target && !target->shown) {
        faults.append(QStringLiteral("%1 took the digit, not shown").arg(went));
    } else if (target && !target->look.focused) {
        faults.append(QStringLiteral("%1 took the digit, but was not drawn focused").arg(went));
    }
    if (target && target->shown) {
        const QString now = target->field->text();
        const bool replaced = target->text.size() + 1 > now.size() && now != target->text;
        if (replaced && !target->look.selected) {
            faults.append(
                QStringLiteral("%1 was drawn without a selection, yet the digit replaced “%2” (now “%3”)")
                    .arg(went, target->text, now));
        } else if (!replaced && target->look.selected) {
            faults.append(QStringLiteral("%1 was drawn with a selection, yet the digit went in beside “%2”")
                              .arg(went, target->text));
        }
    }
    for (const Before& field : before) {
        if (&field == target || !field.shown || !field.field) {
            continue;
        }
        if (field.look.focused) {
            faults.append(QStringLiteral("%1 was drawn focused, but the digit went into %2")
                              .arg(describe(field.field), went));
        } else if (field.look.caret) {
            faults.append(QStringLiteral("%1 was drawn with a caret, but the digit went into %2")
                              .arg(describe(field.field), went));
        }
        if (field.look.selected) {
            faults.append(QStringLiteral("%1 was drawn with “%2” selected, but the digit went into %3")
                              .arg(describe(field.field), field.text, went));
        }
    }
    return faults;
}

QStringList strayFocusFaults(const WidgetDriver& driver) {
    if (!QApplication::activeWindow() && !QApplication::activePopupWidget()) {
        return {QStringLiteral("no window is active: one shown apart took the keyboard as it went")};
    }
    const QWidget* focus = QApplication::focusWidget();
    if (focus && !focus->isVisible() && (isField(focus) || isControl(focus))) {
        return {QStringLiteral("%1 holds the focus hidden: what is typed goes where nobody sees it")
                    .arg(describe(focus))};
    }
    if (!focus || WindowLayer::isScope(focus) || !isControl(focus) || isField(focus)) {
        return {};
    }
    const QList<QWidget*> layers = driver.topLayers();
    const bool shown = std::any_of(layers.begin(), layers.end(), [focus](const QWidget* layer) {
        return layer->window() == focus->window();
    });
    if (!shown) {
        return {};
    }
    return {QStringLiteral("%1 holds the focus, which no tap gives it: Enter would press it")
                .arg(describe(focus))};
}

QStringList primaryControlFaults(const WidgetDriver& driver, const QList<const QWidget*>& named) {
    QStringList faults;
    // Each with its layer, what makes it primary and whether it is judged where the layer shows it
    // before any scroll. A part needed at once (a keypad's quick amounts are, and the options of a
    // choice not yet made) is: a person who scrolled on to a control under it has seen it and
    // scrolls back to it, and one who has to scroll to it does not know it is there. What an answer
    // names is judged where it shows now, once the answer brought it into sight.
    QList<std::tuple<const QWidget*, const QWidget*, QString, bool>> primary;
    for (const QWidget* top : driver.topLayers()) {
        for (const QWidget* widget : top->findChildren<QWidget*>()) {
            if (!widget->isVisible() || widget->window() != top->window() ||
                !WindowLayer::isUncovered(widget)) {
                continue;
            }
            if (const QString role = primaryRoleOf(widget, top); !role.isEmpty()) {
                primary.emplaceBack(widget, top, role,
                                    layerRoleOf(widget) == LayerRole::primary || isQuickAmount(widget, top) ||
                                        isOpenChoice(widget));
            }
        }
    }
    const QWidget* layer = &driver.topLayer();
    for (const QWidget* widget : named) {
        primary.emplaceBack(widget, layer, QStringLiteral("the control the answer names"), false);
    }
    for (const auto& [widget, top, role, fromTheTop] : primary) {
        const auto [whole, now] =
            fromTheTop ? unscrolledOf(widget, top) : std::pair(rectIn(widget, top), seenOf(widget, top).now);
        if (!widget->isVisible()) {
            faults.append(QStringLiteral("%1, %2, is hidden").arg(describe(widget), role));
        } else if (now != whole) {
            faults.append(QStringLiteral("%1, %2, is not whole in view without scrolling: %3 of it shows, %4")
                              .arg(describe(widget), role, rectText(now), rectText(whole)));
        } else if (const Cover cover =
                       fromTheTop && scrolledDownAround(widget) > 0 ? Cover{} : coverOf(widget, top, now);
                   cover.over) {
            faults.append(QStringLiteral("%1, %2, is covered by %3: %4 of it hidden")
                              .arg(describe(widget), role, describe(cover.over), rectText(cover.hidden)));
        }
    }
    return faults;
}

QStringList scrollFaults(const WidgetDriver& driver) {
    QStringList faults;
    for (const QAbstractScrollArea* area : areasOnTop(driver)) {
        if (isSidewaysStrip(area) || isField(area)) {
            continue;
        }
        const int view = area->viewport()->height();
        if (const int row = tallestRowIn(area); row > view) {
            faults.append(QStringLiteral("%1 shows %2 px of rows %3 px high: not one whole row")
                              .arg(describe(area))
                              .arg(view)
                              .arg(row));
        }
        if (area->verticalScrollBar()->maximum() <= 0) {
            continue;
        }
        for (const QAbstractScrollArea* outer = scrollerOf(area); outer; outer = scrollerOf(outer)) {
            if (!isSidewaysStrip(outer)) {
                faults.append(
                    QStringLiteral("%1 scrolls up and down inside %2").arg(describe(area), describe(outer)));
                break;
            }
        }
    }
    return faults;
}

QStringList cutAmountFaults(const WidgetDriver& driver) {
    QStringList faults;
    for (const auto& [widget, top] : widgetsOnTop(driver)) {
        if (!carriesAmount(textOf(widget))) {
            continue;
        }
        const QRect whole = rectIn(widget, top);
        const Seen seen = seenOf(widget, top);
        // A keyed widget is described without its text: the fault says which amount it is.
        const QString said = widget->objectName().isEmpty()
                                 ? describe(widget)
                                 : QStringLiteral("%1 “%2”").arg(describe(widget), textOf(widget));
        if (seen.scrolled != whole) {
            faults.append(QStringLiteral("%1 is cut: %2 of it shows, %3")
                              .arg(said, rectText(seen.scrolled), rectText(whole)));
        } else if (textOverflows(widget)) {
            faults.append(QStringLiteral("%1 does not fit its %2×%3 px")
                              .arg(said)
                              .arg(widget->width())
                              .arg(widget->height()));
        } else if (const Cover cover = coverOf(widget, top, seen.now); cover.over) {
            faults.append(QStringLiteral("%1 is covered by %2: %3 of it hidden")
                              .arg(said, describe(cover.over), rectText(cover.hidden)));
        }
    }
    return faults;
}

QStringList emptyBandFaults(const WidgetDriver& driver, int longest) {
    QStringList faults;
    for (QWidget* top : driver.topLayers()) {
        const QList<RowShows> rows = rowsOf(top);
        const QList<std::pair<const QWidget*, QRect>> parts = shownPartsOf(top);
        for (int start = 0; start < rows.size();) {
            int end = start;
            while (end < rows.size() && rows[end] == RowShows::nothing) {
                ++end;
            }
            // Room with nothing of the layer over or under it (the barrier around a card, the space
            // over a bottom sheet, what follows a short page's end) lies around what the layer
            // shows, not between it.
            const int run = end - start;
            const QWidget* over = run > longest ? nearestPart(parts, start, true) : nullptr;
            const QWidget* under = over ? nearestPart(parts, end - 1, false) : nullptr;
            if (under) {
                faults.append(QStringLiteral("%1 has nothing shown under it for %2 px (rows %3–%4 of %5), "
                                             "down to %6")
                                  .arg(describe(over))
                                  .arg(run)
                                  .arg(start)
                                  .arg(end - 1)
                                  .arg(describe(top), describe(under)));
            }
            start = std::max(end, start + 1);
        }
    }
    return faults;
}

QStringList strayWidgets() {
    QStringList strays;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType kind = widget->windowType();
        // A window once shown has its platform window: it was the program's. Menus and tooltips
        // are made apart on purpose, and Qt keeps a few helpers of its own.
        const bool deliberate = widget->isVisible() || widget->windowHandle() != nullptr ||
                                kind == Qt::Popup || kind == Qt::ToolTip || isQtOwn(widget);
        if (!widget->parentWidget() && !deliberate) {
            strays.append(describe(widget));
        }
    }
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() == Qt::ToolTip) {
            continue;
        }
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisible() || widget->isWindow() || widget->window() != window || isQtOwn(widget) ||
                isPlacedByHand(widget) || placedByItsParent(widget)) {
                continue;
            }
            strays.append(QStringLiteral("%1 stands in no layout of %2")
                              .arg(describe(widget), describe(widget->parentWidget())));
        }
    }
    return strays;
}

} // namespace tepali::test
