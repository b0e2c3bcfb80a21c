#pragma once

#include <chrono>
#include <functional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_data/testing/fake_service_functions.h"
#include "tepali_data/testing/linked_world.h"

namespace tepali::test {

/// A signed-in device against the test backend with the services' functions installed.
struct ServiceWorld {
    ServiceWorld();

    /// The services' time-out in tests: short, so that a delayed answer times out at once.
    static constexpr std::chrono::milliseconds timeout{300};
    /// A delay well past `timeout`.
    static constexpr int slowAnswerMs = 2000;

    LinkedWorld world;
    FakeServiceFunctions functions;
};

/// The message of the `StateError` that `task` raises; a test failure when it raises anything else.
QString stateMessage(QCoro::Task<> task);

/// A service call under test, run for its failures.
struct FailingCall {
    QString function;
    std::function<QCoro::Task<>()> run;
    QString offlineMessage;
};

/// Checks the shared failures of a backend service call: the backend's refusal keeps its message;
/// a dropped connection and an answer past the time-out give the offline message; without a
/// session the session-lost message comes and nothing is sent. Signs the device in again after.
void expectServiceFailures(ServiceWorld& services, const FailingCall& call);

} // namespace tepali::test
