#pragma once

#include <optional>

#include <QLineEdit>
#include <QWidget>

#include "tepali_core/base/money.h"

class QLabel;

namespace tepali {

/// The field for typing an amount of soles: its label above, the fixed prefix "S/ " before the
/// typed text, large extra-bold digits. Only 0 to 9, "." and "," are kept of what is typed or
/// pasted.
class MoneyField : public QWidget {
    Q_OBJECT
public:
    /// `autofocus`: the field takes the keyboard focus when it is shown.
    explicit MoneyField(const QString& label, bool autofocus = false, QWidget* parent = nullptr);

    /// The line edit that holds the typed text.
    QLineEdit* lineEdit() const { return m_edit; }

    /// Replaces the label above the field.
    void setLabel(const QString& label);
    /// Writes `amount` into the field (empty for none) without a signal: it is not the person's edit,
    /// and the first key typed replaces it.
    void showAmount(std::optional<Money> amount);
    /// Hands the keyboard focus to the field.
    void focusAmount();

    /// The amount in `edit`'s current text, or none when it is not an amount.
    static std::optional<Money> valueOf(const QLineEdit& edit);

Q_SIGNALS:
    /// On every change of the text, with the amount it reads as.
    void amountChanged(std::optional<tepali::Money> amount);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_caption;
    QLineEdit* m_edit;
    bool m_autofocus;
    bool m_writing = false;
};

/// Makes `edit` a field of an amount in `figures`, `height` high: the fixed prefix "S/ " before the
/// typed text, only the characters an amount holds, a keyboard for numbers, and the amount the
/// program writes there replaced by the first digit typed, however the field holds or takes the
/// focus (`selectWholeOnFocus`). Every amount field goes through it: the money field, the payment
/// sheet's received cash.
void shapeAmountEdit(QLineEdit& edit, const QFont& figures, int height);

/// Keeps only the characters an amount may hold: 0 to 9, "." and ",".
QString amountCharacters(const QString& text);

} // namespace tepali
