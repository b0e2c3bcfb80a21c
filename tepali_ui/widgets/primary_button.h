#pragma once

#include <functional>

#include <QPushButton>

namespace tepali {

/// The kit's filled main button: brand purple, or the brand gradient with `gradient`; disabled
/// (the theme's disabled colours, no gradient) when it has no action; as wide as it is given with
/// `expand`.
class TepaliPrimaryButton : public QPushButton {
    Q_OBJECT
public:
    TepaliPrimaryButton(const QString& label, std::function<void()> onPressed, bool expand = false,
                        bool gradient = false, QWidget* parent = nullptr);

    /// A new action, or none to disable the button.
    void setOnPressed(std::function<void()> onPressed);

private:
    std::function<void()> m_onPressed;
};

} // namespace tepali
