#pragma once

#include <QLayout>
#include <QList>

class QPushButton;

namespace tepali {

class ChangeBox;

/// The row of a phone's bottom bar: the change, then the main button. The button is as wide as its
/// label at its own size while the change beside it still reads at least as large; else the button's
/// label steps down, between its own paddings and then the narrow ones, until the change reads at
/// least as large as it, so that the figure the cashier reads out is whole beside any label the
/// button carries ("Agregar S/ 1,234.50 y seguir" too). The change takes the rest of the row.
class ChangeBesideButton : public QLayout {
public:
    ChangeBesideButton(ChangeBox* change, QPushButton* button, QWidget* parent = nullptr);
    ~ChangeBesideButton() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect& rect) override;

private:
    /// The button's width in a row `width` wide.
    int buttonWidthIn(int width) const;

    ChangeBox* m_change;
    QPushButton* m_button;
    QList<QLayoutItem*> m_items;
};

} // namespace tepali
