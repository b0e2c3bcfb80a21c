#pragma once

#include <optional>
#include <typeinfo>

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include "tepali_data/testing/await_task.h"

namespace tepali::test {

/// Runs `task` to its end and answers the error of type `E` it raised; a test failure when it
/// succeeded or raised something else.
template <typename E, typename T> std::optional<E> awaitError(QCoro::Task<T>&& task) {
    try {
        awaitTask(std::move(task));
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

} // namespace tepali::test
