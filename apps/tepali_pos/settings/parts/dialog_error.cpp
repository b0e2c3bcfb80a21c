/*
 * Makes and drives the error line of a settings dialog, where the visibility follows the text.
 */
#include "apps/tepali_pos/settings/parts/dialog_error.h"

#include <QLabel>

#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {

QLabel* dialogErrorLabel(const QString& key) {
    TextStyle style = TepaliTheme::light().text(TextRole::bodyStrong);
    style.color = QColor::fromRgba(TepaliColors::kDanger);
    QLabel* label = PosDialog::label(QString(), style, key);
    label->hide();
    return label;
}

// Callers clear an error by passing the empty text, so no blank label stays visible.
void showDialogError(QLabel* label, const QString& text) {
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

} // namespace tepali
