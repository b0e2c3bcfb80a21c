#pragma once

#include <QColor>
#include <QWidget>

namespace tepali {

/// A filled circle of one colour.
class PosDot : public QWidget {
    Q_OBJECT
public:
    PosDot(QColor color, int size, QWidget* parent = nullptr);

    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

/// The check mark: a 16 x 16 brand-purple circle with a white rounded check.
class PosCheckMark : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 16;

    explicit PosCheckMark(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tepali
