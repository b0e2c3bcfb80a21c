#include "apps/tepali_pos/data/context/operation_queue.h"

#include <QMetaObject>

namespace tepali {

OperationQueue::OperationQueue(QObject* parent)
    : QObject(parent) {}

OperationQueue::~OperationQueue() = default;

void OperationQueue::enqueue(std::unique_ptr<Job> job) {
    m_waiting.push_back(std::move(job));
    if (m_draining) {
        return;
    }
    m_draining = true;
    QMetaObject::invokeMethod(
        this, [this] { drain(this); }, Qt::QueuedConnection);
}

// Operations that end without suspending run in this loop without growing the stack; one that
// suspends resumes the loop when it ends.
QCoro::Task<> OperationQueue::drain(QPointer<OperationQueue> queue) {
    while (queue && !queue->m_waiting.empty()) {
        const std::unique_ptr<Job> job = std::move(queue->m_waiting.front());
        queue->m_waiting.pop_front();
        auto running = job->start();
        co_await std::move(running);
    }
    if (queue) {
        queue->m_draining = false;
    }
}

} // namespace tepali
