#pragma once

#include <QPushButton>
#include <QSize>

namespace tepali {

/// A key of an on-screen keypad, drawn as the key variant, of one size whatever the style sheet's
/// minimum sizes say: a fixed size alone gives way to the key style's zero minimum, and the keys
/// then shrink to their label. It never takes the focus: Enter and the keyboard's digits stay with
/// the page.
class PadKey : public QPushButton {
    Q_OBJECT
public:
    explicit PadKey(QSize size, QWidget* parent = nullptr);

    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

private:
    QSize m_size;
};

} // namespace tepali
