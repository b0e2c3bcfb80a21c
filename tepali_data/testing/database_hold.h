#pragma once

#include <memory>

#include <QSemaphore>

#include <qcoro/qcorotask.h>

namespace tepali {
class TepaliLocalDatabase;
} // namespace tepali

namespace tepali::test {

/// Holds a database's worker inside one transaction until released or destroyed: every statement
/// issued meanwhile waits behind it, in the order issued. A gate for a step that only reads or
/// writes the file.
class DatabaseHold {
public:
    explicit DatabaseHold(TepaliLocalDatabase& database);
    /// Releases the worker and waits until the hold's transaction has ended.
    ~DatabaseHold();
    DatabaseHold(const DatabaseHold&) = delete;
    DatabaseHold& operator=(const DatabaseHold&) = delete;

private:
    std::shared_ptr<QSemaphore> m_release = std::make_shared<QSemaphore>();
    QCoro::Task<> m_held;
};

} // namespace tepali::test
