#pragma once

#include <exception>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <variant>

#include <QEventLoop>

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

namespace tepali::testing {

/// Runs `task` to its end on a nested event loop and answers its result or raises its error.
/// (QCoro's own waitFor never returns when the task fails.)
template <typename T> T await(QCoro::Task<T>&& task) {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    std::optional<Stored> result;
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
    const auto run = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                result.emplace();
            } else {
                result.emplace(co_await std::move(task));
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    run();
    if (!done) {
        loop.exec();
    }
    if (error) {
        std::rethrow_exception(error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*result);
    }
}

/// Runs `task` to its end and answers the error of type `E` it raised; a test failure when it
/// succeeded or raised something else.
template <typename E, typename T> std::optional<E> awaitError(QCoro::Task<T>&& task) {
    try {
        await(std::move(task));
    } catch (const E& error) {
        return error;
    } catch (const std::exception& other) {
        ADD_FAILURE() << "expected " << typeid(E).name() << ", got " << typeid(other).name() << ": "
                      << other.what();
        return std::nullopt;
    }
    ADD_FAILURE() << "expected " << typeid(E).name() << ", got success";
    return std::nullopt;
}

} // namespace tepali::testing
