#pragma once

#include <QColor>
#include <QWidget>

namespace tepali {

/// A rounded box with a border of `borderWidth`, filled with `fill`.
class CheckoutBox : public QWidget {
    Q_OBJECT
public:
    CheckoutBox(QRgb fill, QRgb border, qreal borderWidth, int radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb m_fill;
    QRgb m_border;
    qreal m_borderWidth;
    int m_radius;
};

} // namespace tepali
