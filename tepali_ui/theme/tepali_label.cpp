#include "tepali_ui/theme/tepali_label.h"

#include <QLabel>

#include "tepali_ui/widgets/wrapped_label.h"

namespace tepali {

QLabel* label(const QString& text, TextRole role, Tone tone, const QString& key, LabelLayout layout) {
    // A wrapped text keeps its heights: measuring its lines again is the dearest part of a layout.
    QLabel* label = layout.wrap ? new WrappedLabel(text) : new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont font = textFont(role);
    // The spacing and the line are part of the font the label starts with: set after the style sheet
    // has polished the label, they would be dropped at its next polish.
    if (layout.letterSpacing > 0) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, layout.letterSpacing);
    }
    if (layout.strikeOut) {
        font.setStrikeOut(true);
    }
    label->setFont(font);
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
