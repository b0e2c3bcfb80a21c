#include "tepali_ui/widgets/kept_room.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

namespace tepali {

void keepRoomWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

int lineRoom(const QLabel* label) {
    // Measured as the label measures a line of text, which may be taller than the font's height.
    const int line = QFontMetrics(label->font())
                         .boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), Qt::TextWordWrap,
                                       QStringLiteral("0"))
                         .height();
    const QMargins margins = label->contentsMargins();
    return line + margins.top() + margins.bottom() + 2 * label->margin();
}

void keepLineRoom(QLabel* label) {
    label->setMinimumHeight(lineRoom(label));
    keepRoomWhenHidden(label);
}

} // namespace tepali
