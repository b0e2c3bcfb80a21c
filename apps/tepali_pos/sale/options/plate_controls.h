#pragma once

#include <functional>

#include <QAbstractButton>
#include <QWidget>

namespace tepali {

class IconView;

/// One half of the same-or-different switch.
class ModeSegment : public QAbstractButton {
    Q_OBJECT
public:
    ModeSegment(const QString& label, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);

    void setSelected(bool selected);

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

    void setSplit(bool split);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ModeSegment* m_same;
    ModeSegment* m_apart;
};

/// The chip of one plate ("plato-N") with its mark ("plato-N-listo" or "plato-N-falta").
class PlateChip : public QAbstractButton {
    Q_OBJECT
public:
    PlateChip(int number, bool selected, bool complete, bool tried, std::function<void()> onTap,
              QWidget* parent = nullptr);

    /// `tried`: the cashier already tried to add, so a plate still missing a choice shows red.
    void setMarks(bool selected, bool complete, bool tried);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_number;
    bool m_selected = false;
    IconView* m_done;
    IconView* m_missing;
};

} // namespace tepali
