#include "testing/settle_after_each_test.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>

namespace tepali::test {

void SettleAfterEachTest::OnTestEnd(const ::testing::TestInfo&) {
    // A closed socket reaches its reply and the reply its coroutine over a few turns of the loop.
    const QDeadlineTimer deadline(50);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (!deadline.hasExpired());
}

} // namespace tepali::test
