#pragma once

#include <variant>

#include <QColor>
#include <QIcon>
#include <QWidget>

#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

/// Icons the dialogs draw beside the kit's, in the same rounded style on a 24 x 24 grid.
/// arrowIn (down and left) and arrowOut (up and right) mark cash put in and taken out; tray is the
/// cash drawer; upDown stands for movements both ways; swap is changing one person for another;
/// linkOff is a broken chain.
enum class DialogIcon {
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
    chevronRight
};

/// An icon of the kit or of the dialogs.
using AnyIcon = std::variant<TepaliIcon, DialogIcon>;

/// Paints `icon` filling `box` (a square) in `color`.
void paintAnyIcon(QPainter& painter, const AnyIcon& icon, const QRectF& box, const QColor& color);

/// `icon` at `size` logical pixels, for buttons.
QIcon anyIconOf(const AnyIcon& icon, int size, const QColor& color);

/// A fixed-size square showing one icon.
class AnyIconView : public QWidget {
    Q_OBJECT
public:
    AnyIconView(AnyIcon icon, int size, QColor color, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AnyIcon m_icon;
    QColor m_color;
};

} // namespace tepali
