#pragma once

#include <optional>

#include <QColor>
#include <QWidget>

namespace tepali {

/// A rounded box filled with one colour, with an optional 1-wide border; its children lie inside.
class RoundedSurface : public QWidget {
    Q_OBJECT
public:
    /// `radius` < 0 rounds the ends fully (a pill).
    RoundedSurface(QColor fill, qreal radius, std::optional<QColor> border = std::nullopt,
                   QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    qreal m_radius;
    std::optional<QColor> m_border;
};

/// A hairline 1 high, inset from both sides.
class HairlineDivider : public QWidget {
    Q_OBJECT
public:
    explicit HairlineDivider(int inset = 0, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_inset;
};

} // namespace tepali
