#include "apps/tepali_pos/settings/parts/form_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/button_row.h"
#include "apps/tepali_pos/settings/parts/dialog_error.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

FormDialog::FormDialog(QWidget* context, PosDialogOptions options, const QString& errorKey)
    : PosDialog(context, options)
    , m_error(dialogErrorLabel(errorKey)) {
    m_error->setContentsMargins(0, Space::xs, 0, 0);
}

void FormDialog::addActions(const QString& saveKey, const std::function<void()>& onSave) {
    column()->addWidget(m_error);
    QPushButton* save = button(QStringLiteral("Guardar"), saveKey, ButtonVariant::filled);
    setFooter(new ButtonRow({cancelButton(), save}));
    connect(save, &QPushButton::clicked, this, onSave);
    confirmOnEnter(save);
}

void FormDialog::showError(const QString& text, QWidget* field) {
    if (field) {
        column()->removeWidget(m_error);
        column()->insertWidget(column()->indexOf(field) + 1, m_error);
    }
    showDialogError(m_error, text);
    relayout();
    if (!text.isEmpty()) {
        scrollTo(m_error);
        if (field) {
            scrollTo(field);
        }
    }
}

} // namespace tepali
