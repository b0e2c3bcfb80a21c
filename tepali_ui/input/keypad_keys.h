#pragma once

#include <functional>

#include <QWidget>

class QKeyEvent;

namespace tepali {

/// What a hardware key does to an on-screen keypad; digits and Backspace are always taken.
struct KeypadActions {
    /// A digit "0" to "9".
    std::function<void(const QString&)> onDigit;
    std::function<void()> onBackspace;
    /// Period and comma keys; not taken when missing.
    std::function<void()> onPoint;
    /// Enter, only while no control holds the focus; not taken when missing.
    std::function<void()> onEnter;
};

/// Shows `child` and routes a hardware keyboard's digit, point, Backspace and Enter keys to an
/// on-screen keypad while it is shown and enabled, its window is the topmost page (no modal window
/// open, or its own), no text field has the focus and no Control, Alt or Meta key is held. The
/// keys it takes reach nothing else.
class TepaliKeypadKeys : public QWidget {
    Q_OBJECT
public:
    TepaliKeypadKeys(KeypadActions actions, QWidget* child, QWidget* parent = nullptr);
    ~TepaliKeypadKeys() override;

    /// Whether hardware keys are taken at all (independent of the widget's own enabled state).
    void setKeysEnabled(bool enabled) { m_enabled = enabled; }

    /// Applies the rules to one key event and answers whether it was taken.
    bool handleKey(const QKeyEvent& event);

private:
    bool isTopmostPage() const;

    KeypadActions m_actions;
    bool m_enabled = true;
};

} // namespace tepali
