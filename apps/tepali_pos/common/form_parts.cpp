/*
 * Makes the caption, field, help and message parts that forms are stacked from. The parts carry
 * object names, so that a form or a test can find them by key. A message line is made empty by
 * `formMessage` and afterwards changed through `setFormMessage`, which keeps its text and
 * visibility in step.
 */
#include "apps/tepali_pos/common/form_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

QLineEdit* addFormField(QVBoxLayout* column, const QString& caption, const QString& key,
                        const QString& help) {
    const TepaliTheme theme = TepaliTheme::light();
    const TextStyle captionStyle = theme.text(TextRole::bodyStrong);
    auto* field = new QLineEdit;
    field->setObjectName(key);
    QLabel* title = PosDialog::label(caption, captionStyle);
    // Ties the caption to the field, so a mnemonic in the caption moves the focus there.
    title->setBuddy(field);
    column->addWidget(title);
    column->addSpacing(Space::xs + Space::xxs);
    column->addWidget(field);
    if (!help.isEmpty()) {
        column->addSpacing(Space::xs);
        column->addWidget(PosDialog::label(help, PosDialog::mutedText(TextRole::bodySmall)));
    }
    // The gap below belongs to this field, so fields added one after another stand apart without
    // further spacing.
    column->addSpacing(Space::m + Space::xxs);
    return field;
}

QLabel* formMessage(const QString& key, QRgb color) {
    TextStyle style = TepaliTheme::light().text(TextRole::bodyStrong);
    style.color = QColor::fromRgba(color);
    QLabel* message = PosDialog::label(QString(), style, key);
    message->setVisible(false);
    return message;
}

void setFormMessage(QLabel* message, const QString& text) {
    message->setText(text);
    message->setVisible(!text.isEmpty());
}

} // namespace tepali
