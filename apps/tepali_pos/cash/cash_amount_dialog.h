#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include "tepali_ui/widgets/tepali_icon.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "apps/tepali_pos/common/reason_choice.h"
#include "tepali_ui/input/keypad_keys.h"
#include "tepali_core/base/money.h"
#include "tepali_ui/theme/tepali_colors.h"

class QAbstractButton;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace tepali {

/// What the amount keypad dialog answers: the amount, and the reason when one was asked.
struct CashAmountResult {
    Money amount;
    std::optional<QString> reason;

    bool operator==(const CashAmountResult&) const = default;
};

/// What the amount keypad dialog shows and checks.
struct CashAmountFields {
    /// The heading, beside the icon.
    QString title;
    /// The label above the typed amount.
    QString amountLabel;
    QString confirmLabel;
    /// The explanation under the heading.
    QString message;
    /// One chip each.
    QList<Money> quickAmounts;
    /// None asks no reason; given, "Otro motivo" follows them.
    std::optional<QStringList> reasons;
    /// Given, the dialog shows it with the difference to the typed amount.
    std::optional<Money> expectedCash;
    /// A zero amount is accepted.
    bool allowZero = false;
    /// A grey note under everything else.
    std::optional<QString> note;
    TepaliIcon icon = TepaliIcon::pointOfSale;
    QColor color = QColor::fromRgba(TepaliColors::kBrandPurple);
    /// An extra check at confirm: the problem with the amount, or none.
    std::function<std::optional<QString>(Money)> validator;
};

/// A modal dialog in which a worker types one amount of money on an on-screen keypad or the
/// hardware keyboard, helped by quick amounts, asked for a reason and shown the difference to the
/// expected cash when the caller says so. It answers a CashAmountResult, or nothing when cancelled
/// ("Cancelar" or a click outside).
class CashAmountDialog : public PosDialog {
    Q_OBJECT
public:
    /// Windows at least this wide get the keypad beside the information.
    static constexpr int kWideFrom = 700;

    CashAmountDialog(QWidget* context, CashAmountFields fields);

    const CashAmountFields& fields() const { return m_fields; }
    /// The answer once closed.
    const std::optional<CashAmountResult>& outcome() const { return m_outcome; }

private:
    /// The typing rule: `typed` after one key ("0" to "9", "." or "borrar").
    static QString _nextTyped(const QString& typed, const QString& key);
    void _press(const QString& key);
    /// None while nothing is typed.
    std::optional<Money> _amount() const;
    void _setAmount(Money amount);
    void _confirm();

    /// A phone's dialog: the heading and the typed amount over the scrolling content, the keys and
    /// the actions under it.
    void _buildNarrow(KeypadActions actions);
    /// The keys, with the confirm button and "Cancelar" under them when `withActions`.
    QWidget* _keypad(bool withActions);
    QPushButton* _confirmButton();
    /// The confirm button and "Cancelar", one under the other.
    QWidget* _actions();
    /// "Cancelar" and the confirm button side by side.
    QWidget* _actionsRow();
    /// The icon and the title.
    QHBoxLayout* _heading();
    QLabel* _message();
    /// The box of the typed amount.
    QWidget* _amountBox();
    /// The line of the error, its room kept.
    QLabel* _errorLine();
    /// The information column of a wide dialog.
    QWidget* _info();
    /// The expected cash and the difference, when the caller gives the expected cash.
    void _addExpected(QVBoxLayout* details);
    /// Each when it applies: the quick amounts (unless a phone's dialog put them over it), the
    /// reasons under their heading and the note.
    void _addChoices(QVBoxLayout* details);
    /// The dialog's reasons, their chips in `arrangement`.
    ReasonChoice* _reasonChoice(ReasonChoice::Arrangement arrangement);
    /// Makes `chip` the quick amount `amount`.
    void _addQuickChip(QAbstractButton* chip, Money amount);
    /// Shows `error` under everything, marking the reason when it is `aboutReason`, else the amount.
    void showError(std::optional<QString> error, bool aboutReason = false);
    void redraw();

    CashAmountFields m_fields;
    QString m_typed;
    std::optional<QString> m_error;
    bool m_errorAboutReason = false;
    std::optional<CashAmountResult> m_outcome;
    QWidget* m_box = nullptr;
    QLabel* m_amount = nullptr;
    QLabel* m_differenceLabel = nullptr;
    QLabel* m_difference = nullptr;
    QList<QAbstractButton*> m_quickChips;
    ReasonChoice* m_reasons = nullptr;
    /// The reasons with their heading, while they wrap.
    QWidget* m_reasonsSection = nullptr;
    QLabel* m_errorLabel = nullptr;
};

} // namespace tepali
