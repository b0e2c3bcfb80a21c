#include "apps/tepali_pos/shell/home_notices.h"

#include <QStringList>

namespace tepali {

HomeSeen seenNow(const HomeSignals& now) {
    return {now.kitchenNoticeCount, now.printProblemCount, now.goHomeCount};
}

HomeNoticeStep takeHomeNotices(const HomeSeen& seen, const HomeSignals& now, TepaliDestination shown) {
    HomeNoticeStep step;
    step.seen = seenNow(now);
    step.goHome = now.goHomeCount != seen.goHome && shown != TepaliDestination::home;
    QStringList texts;
    if (now.kitchenNoticeCount != seen.kitchen) {
        if (now.kitchenNotice) {
            texts.append(*now.kitchenNotice);
        }
        step.clearKitchenNotice = true;
    }
    if (now.printProblemCount != seen.print) {
        if (now.printProblem) {
            texts.append(*now.printProblem);
        }
        step.clearPrintProblem = true;
    }
    if (!texts.isEmpty()) {
        step.message = texts.join(u'\n');
    }
    return step;
}

} // namespace tepali
