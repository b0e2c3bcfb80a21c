/*
 * Runs a callable on its own thread and blocks the caller until it ends.
 */
#include "testing/small_stack.h"

#include <QThread>

namespace tepali::test {

void runOnSmallStack(const std::function<void()>& work) {
    QThread* thread = QThread::create(work);
    // Has no effect on a thread already started.
    thread->setStackSize(1u << 20);
    thread->start();
    thread->wait();
    delete thread;
}

} // namespace tepali::test
