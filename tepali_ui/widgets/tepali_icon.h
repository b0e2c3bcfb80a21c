#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace tepali {

/// The kit's icons, drawn in the rounded style on a 24 x 24 grid (the application ships no icon
/// font).
enum class TepaliIcon {
    storefront,
    receipt,
    restaurantMenu,
    pointOfSale,
    settings,
    backspace,
    checkCircle,
    schedule,
    error,
    info,
    close,
    // Actions and devices, filled as the ones above. arrowIn (down and left) and arrowOut (up and
    // right) mark cash put in and taken out; tray is the cash drawer; upDown stands for movements
    // both ways; swap is changing one person for another; linkOff is a broken chain.
    shield,
    block,
    priceTag,
    arrowBack,
    refresh,
    lock,
    arrowIn,
    arrowOut,
    tray,
    history,
    upDown,
    computer,
    printer,
    printerOff,
    wifi,
    bluetooth,
    usb,
    linkOff,
    inventory,
    search,
    edit,
    swap,
    chevronRight,
    // Drawn in proportion to their box rather than on the grid. add and pencil mark what adds and
    // what edits; stepDown and stepUp are a quantity's minus and plus; magnifier is the catalogue's
    // search; guest is a person seated at a table; scooter is a delivery and ringingBell an order
    // come in; padlock is the closed cash; download and priority are an update and an urgent one;
    // trade is two arrows passing each other, the worker changing; sideTable is a table seen from
    // the side.
    add,
    pencil,
    stepDown,
    stepUp,
    magnifier,
    guest,
    scooter,
    ringingBell,
    padlock,
    download,
    priority,
    trade,
    sideTable,
    // Drawn with a lighter pen: the kinds of payment and the marks of the payment sheet.
    banknotes,
    phone,
    qrCode,
    creditCard,
    bank,
    wallet,
    percent,
    split,
    plus,
    person,
    personAdd,
    print,
    bell,
    warning,
    hourglass,
    check,
    editLight,
    minusCircle,
    plusCircle,
    expand,
    collapse,
    searchLight,
    // The marks of the ticket's header and account menu, drawn with a thinner pen on grids of their
    // own: the overflow dots (22), the menu's entries and a line's void (20), the take-away customer
    // (16).
    moreVertical,
    swapHorizontal,
    linkAdd,
    printSmall,
    blockSmall,
    personSmall,
};

/// Paints `icon` filling `box` (a square) in `color`.
void paintIcon(QPainter& painter, TepaliIcon icon, const QRectF& box, const QColor& color);

/// `icon` at `size` logical pixels, for buttons.
QIcon iconOf(TepaliIcon icon, int size, const QColor& color);

/// A fixed-size square showing one icon.
class IconView : public QWidget {
    Q_OBJECT
public:
    IconView(TepaliIcon icon, int size, QColor color, QWidget* parent = nullptr);

    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TepaliIcon m_icon;
    QColor m_color;
};

} // namespace tepali
