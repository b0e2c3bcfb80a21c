#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "apps/tepali_pos/common/pos_dialog.h"

namespace tepali {

class KeptMessage;

/// A settings dialog with "Cancelar" and "Guardar" always in sight under its content, and one error
/// line over them that says why "Guardar" did not pass; it stays until the next try. The line keeps
/// the room of the longest message the dialog may show, so that a refusal moves nothing.
class FormDialog : public PosDialog {
    Q_OBJECT
protected:
    /// `errorKey`: the key of the error line.
    FormDialog(QWidget* context, PosDialogOptions options, const QString& errorKey);

    /// Adds "Cancelar" and "Guardar" (key `saveKey`) under the content, with the error line over
    /// them keeping the room of the longest of `messages`; "Guardar" and Enter run `onSave`.
    void addActions(const QString& saveKey, const std::function<void()>& onSave, const QStringList& messages);
    /// Shows `text` as the error, and the field at fault (a part of the content's column), when
    /// given, in sight; the empty text hides it.
    void showError(const QString& text, QWidget* field = nullptr);

private:
    KeptMessage* m_error;
};

} // namespace tepali
