#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;
class QBoxLayout;

namespace tepali {

/// A dialog's buttons on the right (or, `spread`, the first on the left and the others on the
/// right), side by side while they fit and one under the other, full width, when the dialog is too
/// narrow for them.
class ButtonRow : public QWidget {
    Q_OBJECT
public:
    explicit ButtonRow(const QList<QAbstractButton*>& buttons, bool spread = false,
                       QWidget* parent = nullptr);

    /// Whether the buttons are stacked one under the other.
    bool stacked() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int rowWidth() const;

    QBoxLayout* m_layout;
    QList<QAbstractButton*> m_buttons;
};

} // namespace tepali
