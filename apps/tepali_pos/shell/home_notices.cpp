/*
 * Keeps the latest notice of each kind until `take` turns them into one step and empties the
 * object.
 */
#include "apps/tepali_pos/shell/home_notices.h"

#include <QStringList>

namespace tepali {

void HomeNotices::kitchenNotice(const QString& text) {
    m_kitchen = text;
}

void HomeNotices::printProblem(const QString& text) {
    m_print = text;
}

void HomeNotices::goHomeAsked() {
    m_goHome = true;
}

HomeNoticeStep HomeNotices::take(TepaliDestination shown) {
    HomeNoticeStep step;
    // The wish is dropped, not kept for later, when the sale is already on screen.
    step.goHome = m_goHome && shown != TepaliDestination::home;
    QStringList texts;
    if (m_kitchen) {
        texts.append(*m_kitchen);
    }
    if (m_print) {
        texts.append(*m_print);
    }
    if (!texts.isEmpty()) {
        step.message = texts.join(u'\n');
    }
    *this = HomeNotices();
    return step;
}

} // namespace tepali
