#include "tepali_ui/widgets/check_row.h"

#include <algorithm>

#include <QChildEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QStyleOptionButton>

#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

CheckRow::CheckRow(QWidget* parent)
    : QCheckBox(parent)
    , m_content(new QHBoxLayout(this)) {
    QStyleOptionButton option;
    option.initFrom(this);
    const int box = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    m_content->setContentsMargins(box + Space::m, 0, 0, 0);
    m_content->setSpacing(Space::m);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Its own layout would otherwise hold it only as high as the box and its text.
    setMinimumHeight(kTouchTarget);
}

QSize CheckRow::sizeHint() const {
    const QSize content = m_content->totalSizeHint();
    return {content.width(), std::max(kTouchTarget, content.height())};
}

QSize CheckRow::minimumSizeHint() const {
    const QSize content = m_content->totalMinimumSize();
    return {content.width(), std::max(kTouchTarget, content.height())};
}

bool CheckRow::hasHeightForWidth() const {
    return m_content->hasHeightForWidth();
}

int CheckRow::heightForWidth(int width) const {
    return std::max(kTouchTarget, m_content->totalHeightForWidth(width));
}

bool CheckRow::hitButton(const QPoint& position) const {
    return rect().contains(position);
}

void CheckRow::childEvent(QChildEvent* event) {
    // What the row shows beside the box takes no tap of its own: the row does.
    if (event->added() && event->child()->isWidgetType()) {
        static_cast<QWidget*>(event->child())->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QCheckBox::childEvent(event);
}

} // namespace tepali
