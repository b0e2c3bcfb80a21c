/*
 * Runs one task for callers that share it: the outcome object is held by the coroutine and by
 * whoever waits on its signal, so it can outlive its owner.
 */
#include "apps/tepali_pos/data/linked/sync/shared_run.h"

#include <utility>

#include <qcoro/qcorosignal.h>

#include "apps/tepali_pos/data/pos_data.h"

namespace tepali {

namespace {

QCoro::Task<> settledOf(std::shared_ptr<TaskOutcome<void>> outcome) {
    if (outcome && !outcome->done) {
        co_await qCoro(&outcome->signal, &TaskSettled::settled);
    }
}

} // namespace

void SharedRun::start(QPointer<PosData> model, std::function<QCoro::Task<>()> body) {
    auto outcome = std::make_shared<TaskOutcome<void>>();
    m_outcome = outcome;
    auto run = [](SharedRun* shared, QPointer<PosData> self, std::shared_ptr<TaskOutcome<void>> kept,
                  std::function<QCoro::Task<>()> work) -> QCoro::Task<> {
        auto ran = work();
        co_await std::move(ran);
        // A later start may have replaced the outcome, so only this run's own is cleared; clearing
        // it before the signal lets a woken waiter start anew.
        if (self && shared->m_outcome == kept) {
            shared->m_outcome.reset();
        }
        kept->done = true;
        Q_EMIT kept->signal.settled();
    };
    run(this, std::move(model), outcome, std::move(body));
}

QCoro::Task<> SharedRun::settled() const {
    return settledOf(m_outcome);
}

} // namespace tepali
