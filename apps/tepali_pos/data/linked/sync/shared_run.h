#pragma once

#include <functional>
#include <memory>

#include <QPointer>

#include <qcoro/qcorotask.h>

#include "tepali_data/async/task_outcome.h"

namespace tepali {

class PosData;

/// A run that its callers share: the first who asks starts it, whoever asks while it runs waits for
/// the same end.
class SharedRun {
public:
    /// Whether a run started and has not ended yet.
    bool running() const { return m_outcome != nullptr; }
    /// Starts `body` as the run, forgotten when it ends; its owner goes with `model`, which is looked
    /// for before the run is forgotten.
    void start(QPointer<PosData> model, std::function<QCoro::Task<>()> body);
    /// Waits for the end of the run started last; none is already over.
    QCoro::Task<> settled() const;

private:
    std::shared_ptr<TaskOutcome<void>> m_outcome;
};

} // namespace tepali
