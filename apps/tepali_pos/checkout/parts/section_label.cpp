/*
 * Upper-cases the text itself, so callers pass it as written, and sets the room around it through
 * the label's own margins.
 */
#include "apps/tepali_pos/checkout/parts/section_label.h"

#include <QLabel>

#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

QWidget* sectionLabel(const QString& text) {
    QLabel* section = label(text.toUpper(), TextRole::caption, Tone::muted, {}, {.letterSpacing = 1.2});
    section->setContentsMargins(0, Space::m, 0, Space::xs);
    return section;
}

} // namespace tepali
