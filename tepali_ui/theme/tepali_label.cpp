#include "tepali_ui/theme/tepali_label.h"

#include <QLabel>

namespace tepali {

QLabel* label(const QString& text, TextRole role, Tone tone, const QString& key, LabelLayout layout) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(textFont(role));
    label->setWordWrap(layout.wrap);
    if (layout.alignment) {
        label->setAlignment(layout.alignment);
    }
    if (!key.isEmpty()) {
        label->setObjectName(key);
    }
    setTone(label, tone);
    return label;
}

} // namespace tepali
