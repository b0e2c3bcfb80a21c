#include "tepali_ui/testing/screen_checks.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QWindow>

#include "tepali_ui/input/pad_key.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/widgets/layer_role.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali::test {

namespace {

bool isQtOwn(const QWidget* widget) {
    return widget->objectName().startsWith(QStringLiteral("qt_"));
}

/// Whether a person acts on `widget`: a button, a field, a slider, or any widget that takes the
/// focus or shows the hand cursor. Scroll areas take the focus to scroll, and Qt's inner parts of a
/// field belong to the field.
bool isControl(const QWidget* widget) {
    if (isQtOwn(widget) || qobject_cast<const QScrollBar*>(widget) || widget->isWindow() ||
        qobject_cast<const WindowLayer*>(widget)) {
        return false;
    }
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QComboBox*>(up)) {
            return false;
        }
    }
    if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
        qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget) ||
        qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
        qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QAbstractItemView*>(widget)) {
        return true;
    }
    if (qobject_cast<const QAbstractScrollArea*>(widget)) {
        return false;
    }
    const bool handCursor =
        widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::PointingHandCursor;
    return widget->focusPolicy() != Qt::NoFocus || handCursor;
}

/// The visible controls of `top`, in the order of its tree.
QList<QWidget*> controlsOf(const QWidget* top) {
    QList<QWidget*> found;
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        if (widget->isVisible() && isControl(widget) && WindowLayer::isUncovered(widget)) {
            found.append(widget);
        }
    }
    return found;
}

/// `widget`'s rectangle in `top`'s coordinates, whether it lies inside `top` or around it.
QRect rectIn(const QWidget* widget, const QWidget* top) {
    return QRect(top->mapFromGlobal(widget->mapToGlobal(QPoint(0, 0))), widget->size());
}

QString rectText(const QRect& rect) {
    return QStringLiteral("(%1,%2 %3×%4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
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
    QString inside;
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (!up->objectName().isEmpty() && !isQtOwn(up)) {
            inside = QStringLiteral(" in «%1»").arg(up->objectName());
            break;
        }
    }
    return QStringLiteral("(no key)%1 %2%3").arg(text, type, inside);
}

/// A scroll area that shows one row sideways (a row of chips, with or without a bar, dragged by a
/// finger): it never scrolls up or down.
bool isSidewaysStrip(const QAbstractScrollArea* area) {
    return area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
}

/// The part of `widget` a person sees without scrolling, and the part the page shows once
/// scrolled, in `top`'s coordinates: every ancestor up to the window cuts both, except that inside
/// a scroll area's view the second is cut only across the direction the area scrolls.
struct Seen {
    QRect now;
    QRect scrolled;
};

Seen seenOf(const QWidget* widget, const QWidget* top) {
    const QRect whole = rectIn(widget, top);
    Seen seen{whole, whole};
    bool freeUpDown = false;
    bool freeSideways = false;
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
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
        if (!parent || parent == top) {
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

/// What makes `widget` one of `top`'s primary controls, or nothing when it is none.
QString primaryRoleOf(const QWidget* widget, const QWidget* top) {
    if (qobject_cast<const PadKey*>(widget)) {
        return QStringLiteral("a key of a keypad");
    }
    const std::optional<LayerRole> role = layerRoleOf(widget);
    if (role == LayerRole::typed) {
        return QStringLiteral("what the keypad types into");
    }
    if (role == LayerRole::wayOut) {
        return QStringLiteral("the way out");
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
    if (qobject_cast<const WindowLayer*>(top) && qobject_cast<const QAbstractButton*>(widget) &&
        widget->property("tepaliVariant").toString() == QStringLiteral("filled")) {
        return QStringLiteral("the main button");
    }
    return {};
}

/// The scroll area whose view `widget` scrolls in, none when it scrolls in none.
const QAbstractScrollArea* scrollerOf(const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        const auto* area =
            up->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(up->parentWidget()) : nullptr;
        if (area && area->viewport() == up) {
            return area;
        }
    }
    return nullptr;
}

/// `widget`'s place in the content of `area`, none without an area.
QPoint placeInContent(const QWidget* widget, const QScrollArea* area) {
    return area && area->widget() ? widget->mapTo(area->widget(), QPoint()) : QPoint();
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
        if (!widget->isVisible() || !isControl(widget) || scrollerOf(widget) != area) {
            continue;
        }
        // A text shown in a text view (a paper) has lines for rows.
        const auto* text = qobject_cast<const QTextEdit*>(widget);
        if (text && text->isReadOnly()) {
            continue;
        }
        const auto* view = qobject_cast<const QAbstractItemView*>(widget);
        tallest = std::max(tallest, view ? tallestRowOf(view) : widget->height());
    }
    return tallest;
}

/// A text that carries a price or an amount: "S/" and a figure.
bool carriesAmount(const QString& text) {
    static const QRegularExpression amount(QStringLiteral("S/\\s*-?\\d"));
    return amount.match(text).hasMatch();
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
        const QSize needed = label->minimumSizeHint();
        return needed.width() > label->width() || needed.height() > label->height();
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

} // namespace

StillnessCheck::StillnessCheck(const WidgetDriver& driver, const QWidget* results) {
    const QWidget* top = &driver.topLayer();
    for (QWidget* control : controlsOf(top)) {
        if (results && (results == control || results->isAncestorOf(control))) {
            continue;
        }
        const auto* scroller = qobject_cast<const QScrollArea*>(scrollerOf(control));
        m_placed.append(
            {control, rectIn(control, control->window()), scroller, placeInContent(control, scroller)});
    }
}

QStringList StillnessCheck::moved(const QList<const QWidget*>& broughtIntoView) const {
    QStringList faults;
    for (const Placed& placed : m_placed) {
        const QWidget* control = placed.control;
        if (!control || !control->isVisible() || !WindowLayer::isUncovered(control)) {
            continue;
        }
        const QRect now = rectIn(control, control->window());
        const bool scrolledToShow =
            placed.scroller && placeInContent(control, placed.scroller) == placed.inContent &&
            std::any_of(broughtIntoView.begin(), broughtIntoView.end(),
                        [&](const QWidget* shown) { return shown && scrollerOf(shown) == placed.scroller; });
        if (now != placed.where && !scrolledToShow) {
            faults.append(QStringLiteral("%1 moved %2 → %3")
                              .arg(describe(control), rectText(placed.where), rectText(now)));
        }
    }
    return faults;
}

QStringList containmentFaults(const WidgetDriver& driver) {
    QStringList faults;
    const QWidget* top = &driver.topLayer();
    for (const QAbstractScrollArea* area : top->findChildren<QAbstractScrollArea*>()) {
        // Item views and fields are controls, checked below.
        if (!area->isVisible() || !WindowLayer::isUncovered(area) || isControl(area)) {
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
            faults.append(
                QStringLiteral("%1 scrolls sideways: content %2 px wide in a view of %3 px")
                    .arg(describe(area))
                    .arg(std::max(wide, area->viewport()->width() + area->horizontalScrollBar()->maximum()))
                    .arg(area->viewport()->width()));
        }
    }
    for (const QWidget* control : controlsOf(top)) {
        const QRect whole = rectIn(control, top);
        const Seen seen = seenOf(control, top);
        if (seen.scrolled != whole) {
            faults.append(QStringLiteral("%1 is cut off: %2 of it shows, %3")
                              .arg(describe(control), rectText(seen.scrolled), rectText(whole)));
        }
        if (const Cover cover = coverOf(control, top, seen.now); cover.over) {
            faults.append(
                QStringLiteral("%1 is covered by %2: %3 of it hidden, %4")
                    .arg(describe(control), describe(cover.over), rectText(cover.hidden), rectText(whole)));
        }
        if (control->width() < kLeastTouchSide || control->height() < kLeastTouchSide) {
            faults.append(QStringLiteral("%1 is %2×%3 px, under %4×%4")
                              .arg(describe(control))
                              .arg(control->width())
                              .arg(control->height())
                              .arg(kLeastTouchSide));
        }
    }
    return faults;
}

QStringList primaryControlFaults(const WidgetDriver& driver, const QList<const QWidget*>& named) {
    QStringList faults;
    const QWidget* top = &driver.topLayer();
    QList<std::pair<const QWidget*, QString>> primary;
    for (const QWidget* widget : top->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !WindowLayer::isUncovered(widget)) {
            continue;
        }
        if (const QString role = primaryRoleOf(widget, top); !role.isEmpty()) {
            primary.append({widget, role});
        }
    }
    for (const QWidget* widget : named) {
        primary.append({widget, QStringLiteral("the control the answer names")});
    }
    for (const auto& [widget, role] : primary) {
        const QRect whole = rectIn(widget, top);
        const Seen seen = seenOf(widget, top);
        if (!widget->isVisible()) {
            faults.append(QStringLiteral("%1, %2, is hidden").arg(describe(widget), role));
        } else if (seen.now != whole) {
            faults.append(QStringLiteral("%1, %2, is not whole in view without scrolling: %3 of it shows, %4")
                              .arg(describe(widget), role, rectText(seen.now), rectText(whole)));
        } else if (const Cover cover = coverOf(widget, top, seen.now); cover.over) {
            faults.append(QStringLiteral("%1, %2, is covered by %3: %4 of it hidden")
                              .arg(describe(widget), role, describe(cover.over), rectText(cover.hidden)));
        }
    }
    return faults;
}

QStringList scrollFaults(const WidgetDriver& driver) {
    QStringList faults;
    const QWidget* top = &driver.topLayer();
    for (const QAbstractScrollArea* area : top->findChildren<QAbstractScrollArea*>()) {
        if (!area->isVisible() || !WindowLayer::isUncovered(area) || isSidewaysStrip(area) || isField(area)) {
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
    const QWidget* top = &driver.topLayer();
    for (const QWidget* widget : top->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !WindowLayer::isUncovered(widget) || !carriesAmount(textOf(widget))) {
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
    return strays;
}

} // namespace tepali::test
