#pragma once

#include <functional>

#include <QString>

#include "apps/tepali_pos/common/pos_dialog.h"

namespace tepali {

/// A settings dialog with "Cancelar" and "Guardar" always in sight under its content, and one error
/// line that says, right under the field at fault, why "Guardar" did not pass; it stays until the
/// next try.
class FormDialog : public PosDialog {
    Q_OBJECT
protected:
    /// `errorKey`: the key of the error line.
    FormDialog(QWidget* context, PosDialogOptions options, const QString& errorKey);

    /// Adds "Cancelar" and "Guardar" (key `saveKey`) under the content; "Guardar" and Enter run
    /// `onSave`.
    void addActions(const QString& saveKey, const std::function<void()>& onSave);
    /// Shows `text` as the error under `field`, a part of the content's column, and scrolls both into
    /// sight; the empty text hides it.
    void showError(const QString& text, QWidget* field = nullptr);

private:
    QLabel* m_error;
};

} // namespace tepali
