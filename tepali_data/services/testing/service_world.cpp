/*
 * Builds the signed-in test device and runs the failure checks that services share.
 * expectServiceFailures adds one fault at a time, runs the call and compares the message of its
 * StateError, then runs it once more signed out.
 */
#include "tepali_data/services/testing/service_world.h"

#include <gtest/gtest.h>

#include "tepali_data/link/require_session.h"
#include "tepali_data/testing/await_error.h"

namespace tepali::test {

ServiceWorld::ServiceWorld() {
    awaitTask(world.client->auth().signInAnonymously());
    functions.install(world.server);
    // Clears last, so a test's request list starts without the sign-in.
    world.server.clearRequests();
}

QString stateMessage(QCoro::Task<> task) {
    const auto error = awaitError<StateError>(std::move(task));
    // Without a StateError the text is empty, so the caller's comparison can still run.
    return error ? error->message() : QString();
}

void expectServiceFailures(ServiceWorld& services, const FailingCall& call) {
    SCOPED_TRACE(call.function.toStdString());
    FakeBackend& server = services.world.server;
    const QString path = QStringLiteral("/rest/v1/rpc/") + call.function;

    server.addFault(
        {path, Fault::answer(400, Json{{"code", "P0001"}, {"message", "No está permitido hoy"}})});
    EXPECT_EQ(stateMessage(call.run()), QStringLiteral("No está permitido hoy"));
    server.addFault({path, Fault::drop()});
    EXPECT_EQ(stateMessage(call.run()), call.offlineMessage);
    server.addFault({path, Fault::delay(ServiceWorld::slowAnswerMs)});
    EXPECT_EQ(stateMessage(call.run()), call.offlineMessage);

    // Signed out only after the faults, which need a call that is really sent.
    awaitTask(services.world.client->auth().signOut());
    server.clearRequests();
    EXPECT_EQ(stateMessage(call.run()), kSessionLostMessage);
    EXPECT_TRUE(server.requests().isEmpty());
    awaitTask(services.world.client->auth().signInAnonymously());
}

} // namespace tepali::test
