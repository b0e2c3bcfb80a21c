#pragma once

#include <functional>

#include <QAbstractButton>
#include <QWidget>

namespace tepali {

/// One half of the same-or-different switch.
class ModeSegment : public QAbstractButton {
    Q_OBJECT
public:
    ModeSegment(const QString& label, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected;
};

/// "Todos iguales" ("modo-iguales") or "Distinto c/u" ("modo-distinto") on a grey track.
class ModeSwitch : public QWidget {
    Q_OBJECT
public:
    /// The track's height with its segments.
    static constexpr int kHeight = 52;

    ModeSwitch(bool split, std::function<void(bool)> onChanged, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The chip of one plate ("plato-N") with its mark ("plato-N-listo" or "plato-N-falta").
class PlateChip : public QAbstractButton {
    Q_OBJECT
public:
    PlateChip(int number, bool selected, bool complete, bool tried, std::function<void()> onTap,
              QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected;
    bool m_complete;
    bool m_tried;
};

} // namespace tepali
