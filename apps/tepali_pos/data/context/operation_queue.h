#pragma once

#include <coroutine>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

namespace tepali {

/// Runs asynchronous operations strictly one after another, in the order they were queued. An
/// operation never starts inside the call that queues it, not even on an idle queue: it starts on a
/// later turn of the event loop, once every operation queued before it has ended, whatever their
/// outcome. Each caller gets its own operation's result or error, of the same type.
///
/// Destroying the queue drops the operations that have not started; their callers are never resumed.
class OperationQueue : public QObject {
public:
    explicit OperationQueue(QObject* parent = nullptr);
    ~OperationQueue() override;

    /// Queues `operation`, a callable answering a `QCoro::Task`, and answers that task's own result
    /// or error once it ran. The callable is kept until its task has ended.
    template <typename Operation>
    QCoro::Task<typename std::invoke_result_t<Operation&>::value_type> run(Operation operation);

    /// Queues `operation` with nobody waiting for it; its failure is dropped.
    template <typename Operation> void post(Operation operation);

private:
    template <typename T> struct Outcome {
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
        std::exception_ptr error;
        std::coroutine_handle<> waiter;

        bool done() const { return value.has_value() || error; }
        /// Resumes the waiting caller right away, before the next operation starts.
        void settle() {
            if (waiter) {
                std::exchange(waiter, {}).resume();
            }
        }
    };

    template <typename T> struct OutcomeAwaiter {
        Outcome<T>* outcome;
        bool await_ready() const noexcept { return outcome->done(); }
        void await_suspend(std::coroutine_handle<> handle) noexcept { outcome->waiter = handle; }
        void await_resume() const noexcept {}
    };

    struct Job {
        virtual ~Job() = default;
        /// Runs the operation to its end; never raises.
        virtual QCoro::Task<> start() = 0;
    };

    template <typename Operation, typename T> class OperationJob final : public Job {
    public:
        OperationJob(Operation operation, std::shared_ptr<Outcome<T>> outcome)
            : m_operation(std::move(operation))
            , m_outcome(std::move(outcome)) {}

        QCoro::Task<> start() override {
            try {
                auto task = m_operation();
                if constexpr (std::is_void_v<T>) {
                    co_await std::move(task);
                    m_outcome->value.emplace(true);
                } else {
                    m_outcome->value.emplace(co_await std::move(task));
                }
            } catch (...) {
                m_outcome->error = std::current_exception();
            }
            m_outcome->settle();
        }

    private:
        Operation m_operation;
        std::shared_ptr<Outcome<T>> m_outcome;
    };

    template <typename T> static QCoro::Task<T> awaitOutcome(std::shared_ptr<Outcome<T>> outcome) {
        OutcomeAwaiter<T> settled{outcome.get()};
        co_await settled;
        if (outcome->error) {
            std::rethrow_exception(outcome->error);
        }
        if constexpr (!std::is_void_v<T>) {
            co_return std::move(*outcome->value);
        }
    }

    void enqueue(std::unique_ptr<Job> job);
    static QCoro::Task<> drain(QPointer<OperationQueue> queue);

    std::deque<std::unique_ptr<Job>> m_waiting;
    /// A drain is scheduled or under way; it takes every job queued meanwhile.
    bool m_draining = false;
};

template <typename Operation>
QCoro::Task<typename std::invoke_result_t<Operation&>::value_type> OperationQueue::run(Operation operation) {
    using T = typename std::invoke_result_t<Operation&>::value_type;
    auto outcome = std::make_shared<Outcome<T>>();
    enqueue(std::make_unique<OperationJob<Operation, T>>(std::move(operation), outcome));
    return awaitOutcome(std::move(outcome));
}

template <typename Operation> void OperationQueue::post(Operation operation) {
    using T = typename std::invoke_result_t<Operation&>::value_type;
    enqueue(
        std::make_unique<OperationJob<Operation, T>>(std::move(operation), std::make_shared<Outcome<T>>()));
}

} // namespace tepali
