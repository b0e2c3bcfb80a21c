#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace tepali {

/// The kit's icons, drawn as paths in the rounded style (the application ships no icon font).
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
