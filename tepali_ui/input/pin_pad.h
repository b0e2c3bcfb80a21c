#pragma once

#include <optional>

#include <QString>
#include <QWidget>

class QLabel;

namespace tepali {

class TepaliKeypadKeys;

/// The four-digit PIN entry: dots, an error line and an on-screen keypad (keys "pin-tecla-0" to
/// "pin-tecla-9" and "pin-borrar"), also driven by the hardware keyboard. It hands the PIN over as
/// soon as the fourth digit is entered and empties its dots at once.
class TepaliPinPad : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLength = 4;

    /// How tall the keys stand: `compact` keys are a finger's reach high and closer together, for a
    /// pad that shares a phone's height with a question over it.
    enum class Keys { regular, compact };

    explicit TepaliPinPad(Keys keys = Keys::regular, QWidget* parent = nullptr);

    /// Digits (tapped or typed) are taken only while enabled. The on-screen delete key works also
    /// while disabled; Backspace from the keyboard does not.
    void setInputEnabled(bool enabled);
    void setError(const std::optional<QString>& error);

    /// The digits entered so far.
    int entered() const { return static_cast<int>(m_digits.size()); }

Q_SIGNALS:
    void completed(const QString& pin);

private:
    void addDigit(const QString& digit);
    void deleteDigit();
    void showCount();

    QString m_digits;
    bool m_enabled = true;
    QWidget* m_dots;
    QLabel* m_error;
    TepaliKeypadKeys* m_keys;
};

} // namespace tepali
