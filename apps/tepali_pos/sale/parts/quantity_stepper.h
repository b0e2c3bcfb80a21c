#pragma once

#include <functional>

#include <QWidget>

class QLabel;
class QToolButton;

namespace tepali {

/// Minus, the value and plus. It keeps no value: each press reports the new value and the owner
/// passes it back with `setValue`. Minus works only above the minimum; plus has no upper bound.
class QuantityStepper : public QWidget {
    Q_OBJECT
public:
    QuantityStepper(int value, int minimum, std::function<void(int)> onChanged, bool large,
                    QWidget* parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);
    QToolButton* minus() const { return m_minus; }
    QToolButton* plus() const { return m_plus; }

private:
    int m_value;
    int m_minimum;
    std::function<void(int)> m_onChanged;
    QToolButton* m_minus;
    QLabel* m_label;
    QToolButton* m_plus;
};

} // namespace tepali
