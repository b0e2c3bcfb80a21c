#pragma once

#include <optional>

#include <QString>

#include "apps/tepali_pos/common/pos_dialog.h"

class QLineEdit;

namespace tepali {

/// Asks, changes or removes the customer name of a take-away ticket ("Nombre del cliente"). It
/// answers the field's text exactly as typed ("Guardar" or Enter), the empty text ("Quitar", shown
/// only when there is a current name) or nothing ("Cancelar", Escape, a click outside). The caller
/// cleans the text; the dialog refuses nothing.
class TakeAwayNameDialog : public PosDialog {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 30;
    static constexpr int kMaxWidth = 420;

    TakeAwayNameDialog(QWidget* context, std::optional<QString> takeAwayName);

    const std::optional<QString>& takeAwayName() const { return m_takeAwayName; }
    /// The answer once closed.
    const std::optional<QString>& outcome() const { return m_outcome; }

private:
    void finish(QString name);
    void showCount();

    std::optional<QString> m_takeAwayName;
    std::optional<QString> m_outcome;
    QLineEdit* m_name;
    QLabel* m_count;
};

/// Opens the take-away name dialog over `context`'s window, prefilled with `currentName`, and
/// answers the text as typed, the empty text (remove the name) or nothing (cancelled).
QCoro::Task<std::optional<QString>> askTakeAwayName(QWidget* context, std::optional<QString> currentName);

} // namespace tepali
