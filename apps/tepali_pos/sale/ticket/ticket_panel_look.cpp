/*
 * Supplies the shared look of the ticket panel's parts: colours, hairlines, icon buttons, menu
 * marks and the object names by which controls are found. The functions keep no state. The widget
 * builders return objects without a parent, so the caller has to put them in a layout or under a
 * parent that will own them.
 */
#include "apps/tepali_pos/sale/ticket/ticket_panel_look.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "apps/tepali_pos/sale/ticket/ticket_panel_input.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

QColor inkOf(Tone tone) {
    return QColor::fromRgba(colorsOf(tone).ink);
}

QWidget* panelHairline(int inset) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(inset, 0, inset, 0);
    auto* line = new QWidget;
    line->setFixedHeight(Space::hairline);
    // A plain child widget does not paint its palette's Window colour unless it fills its own
    // background.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(TepaliColors::kHairline));
    line->setPalette(palette);
    row->addWidget(line);
    return holder;
}

QToolButton* panelIconButton(const QIcon& icon, const QString& tip, const QString& key) {
    auto* button = new QToolButton;
    button->setObjectName(key);
    button->setIcon(icon);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(kPanelTouchTarget, kPanelTouchTarget);
    return button;
}

QIcon ticketMenuIcon(TicketMenuIcon icon, const QColor& color) {
    constexpr int size = 20;
    switch (icon) {
    case TicketMenuIcon::swap:
        return iconOf(TepaliIcon::swapHorizontal, size, color);
    case TicketMenuIcon::link:
        return iconOf(TepaliIcon::linkAdd, size, color);
    case TicketMenuIcon::print:
        return iconOf(TepaliIcon::printSmall, size, color);
    case TicketMenuIcon::block:
        // The block mark shares the final return, so a value outside the enum still gets an icon.
        break;
    }
    return iconOf(TepaliIcon::blockSmall, size, color);
}

void showUnderKey(QWidget* widget, const QString& key, bool shown) {
    // The name goes with the visibility, so a lookup by key finds no hidden control.
    widget->setObjectName(shown ? key : QString());
    widget->setVisible(shown);
}

QString ticketActionKey(const QString& label) {
    // Cutting off the amount keeps the key the same when the total changes.
    if (label.startsWith(QStringLiteral("Cobrar "))) {
        return QStringLiteral("cobrar");
    }
    return label.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

} // namespace tepali
