/*
 * Supplies the shared ending of settings dialogs. The constructor creates the error label,
 * `addErrorAndActions` places it above the buttons, and `showError` changes it later. A subclass
 * adds its own fields to the column first, so that they come above the error.
 */
#include "apps/tepali_pos/widgets/settings/form_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/widgets/dialogs/button_row.h"
#include "apps/tepali_pos/widgets/settings/dialog_error.h"

namespace tepali {

FormDialog::FormDialog(QWidget* context, PosDialogOptions options, const QString& errorKey)
    : PosDialog(context, options)
    , m_error(dialogErrorLabel(errorKey)) {}

void FormDialog::addErrorAndActions(const QString& saveKey, const std::function<void()>& onSave) {
    column()->addWidget(m_error);
    column()->addSpacing(16);
    QPushButton* save = button(QStringLiteral("Guardar"), saveKey, ButtonVariant::filled);
    column()->addWidget(new ButtonRow({cancelButton(), save}));
    connect(save, &QPushButton::clicked, this, onSave);
}

void FormDialog::showError(const QString& text) {
    showDialogError(m_error, text);
    // Showing or hiding the line changes the content's height.
    relayout();
}

} // namespace tepali
