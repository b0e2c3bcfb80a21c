#pragma once

#include <functional>

#include <QString>

#include "apps/tepali_pos/widgets/dialogs/pos_dialog.h"

namespace tepali {

/// A settings dialog whose content ends in one error line and the "Cancelar" / "Guardar" row: the
/// error says why "Guardar" did not pass and stays until the next try.
class FormDialog : public PosDialog {
    Q_OBJECT
protected:
    /// `errorKey`: the key of the error line.
    FormDialog(QWidget* context, PosDialogOptions options, const QString& errorKey);

    /// Adds the error line, then "Cancelar" and "Guardar" (key `saveKey`), which runs `onSave`.
    void addErrorAndActions(const QString& saveKey, const std::function<void()>& onSave);
    /// Shows `text` as the error; the empty text hides it.
    void showError(const QString& text);

private:
    QLabel* m_error;
};

} // namespace tepali
