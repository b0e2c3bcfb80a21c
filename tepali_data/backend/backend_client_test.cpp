/*
 * Runs BackendClient against a fake backend and checks what callers get back, what the server
 * records and what stays in the session store. A typical test prepares users, rows, handlers or
 * faults on the server, awaits a client call, then reads the recorded requests or the typed error.
 * The fixture shares one clock between server and client, so advancing it ends tokens for both; a
 * test that needs the two to disagree ends tokens on the server alone or gives the client its own
 * clock. Faults are used up in order of arrival, so a fault must be queued before the call it
 * should hit.
 */
#include "tepali_data/backend/backend_client.h"

#include <memory>

#include <QCoreApplication>
#include <QTcpServer>

#include <gtest/gtest.h>

#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/fake_backend.h"
#include "tepali_data/testing/memory_session_store.h"
#include "testing/small_stack.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;
using test::Fault;

// A fixed start keeps token ends independent of the machine's time; the clock then moves only when
// a test advances it.
const QDateTime kNoon(QDate(2026, 12, 14), QTime(17, 0), Qt::UTC);

// Members are built in the order written, and that order matters: the server needs the clock, and
// the client needs the server's settings, the store and the clock. They go in reverse, so the
// client is destroyed while its server still exists. GoogleTest builds a new fixture for each
// test, so no rows, faults or sessions carry over.
class BackendClientTest : public ::testing::Test {
protected:
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(kNoon);
    test::FakeBackend server{clock};
    // Shared with the client so that a test can read what was persisted, or hand the same store to
    // a second client to play a restart.
    std::shared_ptr<test::MemorySessionStore> store = std::make_shared<test::MemorySessionStore>();
    // Held by pointer because some tests replace the client with one that has a shorter time-out,
    // or destroy it while a call is running.
    std::unique_ptr<BackendClient> client = std::make_unique<BackendClient>(server.settings(), store, clock);

    // Registers the user on the server first, then signs in through the client, so the session
    // comes from a real exchange. The id returned is the server's own, for comparison with the
    // user seen on later requests. The exchange leaves one request to /auth/v1/token on record,
    // which later counts include.
    QString signIn() {
        const QString userId =
            server.auth().addUser(QStringLiteral("ana@example.com"), QStringLiteral("secreto1"));
        awaitTask(
            client->auth().signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("secreto1")));
        return userId;
    }

    // Fills ids and sequence numbers in step from 1: a count of 3 gives p1, p2 and p3 with
    // sync_seq 1, 2 and 3. A count of 0 adds nothing.
    void putProducts(int count) {
        for (int i = 1; i <= count; ++i) {
            server.tables().put(
                QStringLiteral("products"),
                Json{{"id", QStringLiteral("p%1").arg(i)}, {"business_id", "b1"}, {"sync_seq", i}});
        }
    }
};

TEST_F(BackendClientTest, PasswordSignInKeepsTheSessionAndSendsItsToken) {
    const QString userId = signIn();

    ASSERT_TRUE(client->hasSession());
    EXPECT_EQ(client->auth().currentSession()->userId(), userId);
    // The session must be written at sign-in as well as held in memory, and as text that parses,
    // because a restarted client has only this to go on.
    ASSERT_TRUE(store->session().has_value());
    EXPECT_TRUE(parseJson(*store->session()).has_value());

    awaitTask(client->select(RestQuery(QStringLiteral("products"))));
    // Takes the latest request to this path and looks at it from the server's side: the key was
    // accepted and the token led to the right user.
    const test::FakeRequest read = server.requestsTo(QStringLiteral("/rest/v1/products")).constLast();
    EXPECT_TRUE(read.apiKeyValid);
    EXPECT_EQ(read.userId, userId);
}

TEST_F(BackendClientTest, SignOutForgetsTheSessionHereAndOnTheServer) {
    const QString userId = signIn();

    awaitTask(client->auth().signOut());

    EXPECT_FALSE(client->hasSession());
    EXPECT_FALSE(store->session().has_value());
    // Forgetting the session locally is not enough: the server must have closed it too, or its
    // tokens would outlive the sign-out.
    EXPECT_EQ(server.auth().sessionCountOf(userId), 0);
    // Without a session, data requests go with the publishable key alone.
    awaitTask(client->select(RestQuery(QStringLiteral("products"))));
    EXPECT_TRUE(server.requests().constLast().userId.isEmpty());
}

TEST_F(BackendClientTest, AuthRefusalsCarryTheServiceMessageAndCode) {
    server.auth().addUser(QStringLiteral("ana@example.com"), QStringLiteral("secreto1"));
    // The third argument leaves this user unconfirmed, which is what the email_not_confirmed check
    // below depends on.
    server.auth().addUser(QStringLiteral("new@example.com"), QStringLiteral("secreto1"), false);
    server.auth().setAnonymousSignInsEnabled(false);

    const auto wrong = awaitError<AuthError>(
        client->auth().signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("otra")));
    // A fatal assertion is needed here, since the next lines dereference the result; an EXPECT
    // would carry on with nothing to read.
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->message(), QStringLiteral("Invalid login credentials"));
    EXPECT_EQ(wrong->code(), QStringLiteral("invalid_credentials"));
    EXPECT_EQ(wrong->status(), 400);

    const auto unconfirmed = awaitError<AuthError>(
        client->auth().signInWithPassword(QStringLiteral("new@example.com"), QStringLiteral("secreto1")));
    ASSERT_TRUE(unconfirmed);
    EXPECT_EQ(unconfirmed->code(), QStringLiteral("email_not_confirmed"));

    const auto anonymous = awaitError<AuthError>(client->auth().signInAnonymously());
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(anonymous->message(), QStringLiteral("Anonymous sign-ins are disabled"));
    // Holds after all three refusals: a failed sign-in leaves no half-open session behind.
    EXPECT_FALSE(client->hasSession());
}

TEST_F(BackendClientTest, OlderAuthErrorBodiesAreReadToo) {
    // This body form has the code in "error" and the text in "error_description". No user is
    // registered in this test; the queued fault answers in place of the sign-in route, as the code
    // invalid_grant below shows.
    server.addFault({QStringLiteral("/auth/v1/token"),
                     Fault::answer(400, Json{{"error", "invalid_grant"},
                                             {"error_description", "Invalid login credentials"}})});
    const auto error = awaitError<AuthError>(
        client->auth().signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("x")));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), QStringLiteral("Invalid login credentials"));
    EXPECT_EQ(error->code(), QStringLiteral("invalid_grant"));
}

TEST_F(BackendClientTest, AnonymousSignInOpensAnAnonymousSession) {
    const AuthSession session = awaitTask(client->auth().signInAnonymously());
    EXPECT_TRUE(server.auth().isAnonymous(session.userId()));
    EXPECT_TRUE(store->session().has_value());
}

TEST_F(BackendClientTest, QueriesUseTheServiceSyntaxAndReadRelatedColumns) {
    server.tables().put(QStringLiteral("businesses"), Json{{"id", "b1"}, {"name", "Pollería Rosa"}});
    // Only m1 and m2 pass both filters: m3 fails on its role and m4 on its user. m2 points to b2,
    // for which there is no business row, so its related value must come back as null and the row
    // must not be dropped.
    server.tables().put(
        QStringLiteral("business_members"),
        QList<Json>{Json{{"id", "m1"}, {"business_id", "b1"}, {"user_id", "u1"}, {"role", "owner"}},
                    Json{{"id", "m2"}, {"business_id", "b2"}, {"user_id", "u1"}, {"role", "admin"}},
                    Json{{"id", "m3"}, {"business_id", "b1"}, {"user_id", "u1"}, {"role", "cashier"}},
                    Json{{"id", "m4"}, {"business_id", "b1"}, {"user_id", "u2"}, {"role", "owner"}}});

    // The column list is written with spaces on purpose; the client must take them out before
    // sending, as the check on "select" below shows.
    const QList<Json> rows =
        awaitTask(client->select(RestQuery(QStringLiteral("business_members"))
                                     .select(QStringLiteral("business_id, role, businesses(name)"))
                                     .eq(QStringLiteral("user_id"), QStringLiteral("u1"))
                                     .in(QStringLiteral("role"), {"owner", "admin"})));

    ASSERT_EQ(rows.size(), 2);
    // Comparing the dumped text pins the key order as well: the columns stand as they were
    // requested, with "role" before "businesses", not in alphabetical order.
    EXPECT_EQ(dumpJson(rows[0]),
              QStringLiteral(R"({"business_id":"b1","role":"owner","businesses":{"name":"Pollería Rosa"}})"));
    EXPECT_EQ(dumpJson(rows[1]), QStringLiteral(R"({"business_id":"b2","role":"admin","businesses":null})"));
    // Values are compared fully decoded, so the check does not depend on which commas and brackets
    // were percent-encoded on the way.
    const QUrlQuery sent = server.requests().constLast().query;
    EXPECT_EQ(sent.queryItemValue("select", QUrl::FullyDecoded),
              QStringLiteral("business_id,role,businesses(name)"));
    EXPECT_EQ(sent.queryItemValue("role", QUrl::FullyDecoded), QStringLiteral("in.(owner,admin)"));
}

TEST_F(BackendClientTest, GreaterThanOrderAndLimitPageThroughRows) {
    // Inserted out of order so that a sorted result can only come from the query.
    for (const int seq : {5, 3, 9, 1, 7}) {
        server.tables().put(
            QStringLiteral("products"),
            Json{{"id", QStringLiteral("p%1").arg(seq)}, {"business_id", "b1"}, {"sync_seq", seq}});
    }
    // A null sequence does not satisfy "greater than 3", so this row must stay out even though the
    // order clause has a place for nulls at the end.
    server.tables().put(QStringLiteral("products"),
                        Json{{"id", "pnull"}, {"business_id", "b1"}, {"sync_seq", nullptr}});
    // Its sequence 8 would fall between 7 and 9, so it would show up in a larger page if the
    // business filter were lost.
    server.tables().put(QStringLiteral("products"),
                        Json{{"id", "other"}, {"business_id", "b2"}, {"sync_seq", 8}});

    const QList<Json> rows =
        awaitTask(client->select(RestQuery(QStringLiteral("products"))
                                     .eq(QStringLiteral("business_id"), QStringLiteral("b1"))
                                     .gt(QStringLiteral("sync_seq"), 3)
                                     .orderAscNullsLast(QStringLiteral("sync_seq"))
                                     .limit(2)));

    // Of 1, 3, 5, 7 and 9, "greater than 3" excludes 3 itself and leaves 5, 7 and 9; the limit of
    // 2 then cuts 9.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["id"], "p5");
    EXPECT_EQ(rows[1]["id"], "p7");
    EXPECT_EQ(server.requests().constLast().query.queryItemValue("order"),
              QStringLiteral("sync_seq.asc.nullslast"));
}

// A value from outside must stay one value: no extra parameter, no changed list.
TEST_F(BackendClientTest, ValuesWithReservedCharactersStayOneValue) {
    // Each value holds something with a meaning in a URL or in a list filter: "&" starts a new
    // parameter, "#" a fragment, "+" can be read as a space, a comma separates list items,
    // brackets enclose the list, and quotes and backslashes need escaping inside a quoted item.
    const QStringList awkward{"a&limit=0", "uno, dos", "(x)", "c+d", "comillas \"y\" \\", "ñandú #1", ""};
    for (qsizetype i = 0; i < awkward.size(); ++i) {
        server.tables().put(QStringLiteral("customers"),
                            Json{{"id", QString::number(i)}, {"name", awkward[i]}});
    }
    for (const QString& value : awkward) {
        const QList<Json> byEq = awaitTask(
            client->select(RestQuery(QStringLiteral("customers")).eq(QStringLiteral("name"), value)));
        ASSERT_EQ(byEq.size(), 1) << value.toStdString();
        EXPECT_EQ(byEq[0]["name"], value.toStdString());
        // "nadie" matches no row, so the single hit must come from the awkward value. If "uno,
        // dos" were split at its comma, neither half would match a name and the result would be
        // empty.
        const QList<Json> byIn = awaitTask(client->select(
            RestQuery(QStringLiteral("customers")).in(QStringLiteral("name"), {value, "nadie"})));
        ASSERT_EQ(byIn.size(), 1) << value.toStdString();
        EXPECT_EQ(byIn[0]["name"], value.toStdString());
    }
}

TEST_F(BackendClientTest, RestRefusalsCarryTheServiceMessageAndCode) {
    // The codes are checked apart from the HTTP status because callers can tell refusals apart by
    // them: 42P01 is PostgreSQL's undefined table, PGRST202 is PostgREST's function not found.
    const auto unknownTable = awaitError<RestError>(client->select(RestQuery(QStringLiteral("nope"))));
    ASSERT_TRUE(unknownTable);
    EXPECT_EQ(unknownTable->code(), QStringLiteral("42P01"));
    EXPECT_EQ(unknownTable->status(), 404);

    const auto missingFunction =
        awaitError<RestError>(client->rpc(QStringLiteral("no_such_fn"), Json::object()));
    ASSERT_TRUE(missingFunction);
    EXPECT_EQ(missingFunction->code(), QStringLiteral("PGRST202"));

    // The return type has to be written out: the body only throws, so the lambda would otherwise
    // be deduced to return void. The refusal travels as an HTTP 400 answer, and the client must
    // raise its message unchanged.
    server.setRpc(QStringLiteral("set_stock"), [](test::FakeBackend&, const test::FakeCall&) -> Json {
        throw test::restRefusal(400, QStringLiteral("P0001"),
                                QStringLiteral("El stock no puede ser negativo"));
    });
    const auto refused = awaitError<RestError>(client->rpc(QStringLiteral("set_stock"), Json{{"p_qty", -1}}));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), QStringLiteral("El stock no puede ser negativo"));
    EXPECT_EQ(refused->code(), QStringLiteral("P0001"));
}

TEST_F(BackendClientTest, RpcSendsNamedParametersAndAnswersTheValue) {
    // The handler writes here by reference. By the time awaitTask returns, the handler has run, so
    // the value can be compared after the call.
    Json received;
    server.setRpc(QStringLiteral("echo"), [&](test::FakeBackend&, const test::FakeCall& call) {
        received = call.params;
        return Json{{"ok", true}, {"n", 3}};
    });
    const Json answer = awaitTask(client->rpc(QStringLiteral("echo"), Json{{"p_code", "ABC"}, {"p_n", 2}}));
    EXPECT_EQ(dumpJson(answer), QStringLiteral(R"({"ok":true,"n":3})"));
    EXPECT_EQ(dumpJson(received), QStringLiteral(R"({"p_code":"ABC","p_n":2})"));

    // A function that answers null is a success with a null value, not an error.
    server.setRpc(QStringLiteral("nothing"),
                  [](test::FakeBackend&, const test::FakeCall&) { return Json(); });
    EXPECT_TRUE(awaitTask(client->rpc(QStringLiteral("nothing"), Json::object())).is_null());
}

TEST_F(BackendClientTest, FunctionsAnswerJsonOrTextAndFailWithStatusAndBody) {
    // One handler gives three outcomes, chosen by "action": a JSON string, a refusal with status
    // 502, or, for any other action, an object with an empty list.
    server.setFunction(QStringLiteral("facturacion"), [](test::FakeBackend&, const test::FakeCall& call) {
        if (call.params.value("action", "") == "texto") {
            return Json("procesado");
        }
        if (call.params.value("action", "") == "falla") {
            throw test::FakeRefusal{502, Json{{"error", "SUNAT no responde"}}};
        }
        return Json{{"documents", Json::array()}};
    });

    EXPECT_EQ(
        dumpJson(awaitTask(client->invoke(QStringLiteral("facturacion"), Json{{"action", "procesar"}}))),
        QStringLiteral(R"({"documents":[]})"));
    EXPECT_EQ(awaitTask(client->invoke(QStringLiteral("facturacion"), Json{{"action", "texto"}})),
              Json("procesado"));

    const auto failed =
        awaitError<FunctionError>(client->invoke(QStringLiteral("facturacion"), Json{{"action", "falla"}}));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status(), 502);
    EXPECT_EQ(dumpJson(failed->details()), QStringLiteral(R"({"error":"SUNAT no responde"})"));
    // For functions the message is taken from the "error" field of the body, while details() keeps
    // the whole body. The REST route does not read "error" this way.
    EXPECT_EQ(failed->message(), QStringLiteral("SUNAT no responde"));

    // The fault answers in place of the handler set above. Its body is a JSON string and not an
    // object, so details() must cope with a body that has no fields.
    server.addFault({QStringLiteral("/functions/v1/facturacion"), Fault::answer(500, Json("boom"))});
    const auto textBody =
        awaitError<FunctionError>(client->invoke(QStringLiteral("facturacion"), Json::object()));
    ASSERT_TRUE(textBody);
    EXPECT_EQ(textBody->details(), Json("boom"));
}

// Each way of getting no answer must be the distinct lost-connection error, whatever the route.
TEST_F(BackendClientTest, NoAnswerIsALostConnection) {
    // Gives the cut answer below a long body to lose, and lets the last check prove that a full
    // answer of the same size still arrives whole.
    putProducts(400);
    const RestQuery products(QStringLiteral("products"));

    server.addFault({QStringLiteral("/rest/v1/products"), Fault::drop()});
    const auto dropped = awaitError<ConnectionLostError>(client->select(products));
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->networkError(), QNetworkReply::RemoteHostClosedError);
    // The count proves that the client did not quietly send the dropped request again; whether to
    // repeat a call is left to the caller.
    EXPECT_EQ(server.requestsTo(QStringLiteral("/rest/v1/products")).size(), 1);

    // The answer has begun here, yet a body that stops short must count as a lost connection and
    // not as unreadable JSON.
    server.addFault({QStringLiteral("/rest/v1/products"), Fault::cutBody()});
    EXPECT_TRUE(awaitError<ConnectionLostError>(client->select(products)));

    server.addFault({QStringLiteral("/auth/v1/*"), Fault::drop()});
    EXPECT_TRUE(awaitError<ConnectionLostError>(
        client->auth().signInWithPassword(QStringLiteral("a@b.c"), QStringLiteral("x"))));

    // The caller gets the same error although the request had reached the server, so a lost
    // connection does not tell whether the call took effect.
    server.addFault({QStringLiteral("/functions/v1/*"), Fault::dropAfterHandling()});
    EXPECT_TRUE(
        awaitError<ConnectionLostError>(client->invoke(QStringLiteral("facturacion"), Json::object())));

    // Nothing listens on a port that was just freed.
    quint16 freePort = 0;
    {
        QTcpServer probe;
        // Port 0 lets the system choose a free port. The probe's destructor closes it at the end
        // of this block, so the connection below is refused at once and does not wait for a
        // time-out.
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        freePort = probe.serverPort();
    }
    BackendSettings nowhere = server.settings();
    // Only the port differs from the real settings, so the refusal can come from nothing else.
    nowhere.url.setPort(freePort);
    BackendClient offline(nowhere, std::make_shared<test::MemorySessionStore>(), clock);
    const auto refused = awaitError<ConnectionLostError>(offline.select(products));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->networkError(), QNetworkReply::ConnectionRefusedError);

    // After all that, the same client still works.
    EXPECT_EQ(awaitTask(client->select(products)).size(), 400);
}

TEST_F(BackendClientTest, SlowAnswersTimeOutAndGarbledOnesAreFormatErrors) {
    // The limit is now 500 ms: the delay of 3000 ms must run into it, and the delay of 20 ms below
    // must not.
    client = std::make_unique<BackendClient>(server.settings(std::chrono::milliseconds(500)), store, clock);
    server.addFault({QStringLiteral("/rest/v1/products"), Fault::delay(3000)});
    EXPECT_TRUE(awaitError<TimeoutError>(client->select(RestQuery(QStringLiteral("products")))));

    server.addFault({QStringLiteral("/rest/v1/products"), Fault::delay(20)});
    // No products were added in this test, so a successful read is an empty list.
    EXPECT_TRUE(awaitTask(client->select(RestQuery(QStringLiteral("products")))).isEmpty());

    server.addFault({QStringLiteral("/rest/v1/products"), Fault::malformedJson()});
    EXPECT_TRUE(awaitError<FormatError>(client->select(RestQuery(QStringLiteral("products")))));

    // A 503 with a JSON body is still an answer: it must become a RestError with its status and
    // message, not a lost connection.
    server.addFault(
        {QStringLiteral("/rest/v1/rpc/*"), Fault::answer(503, Json{{"message", "Service Unavailable"}})});
    const auto unavailable = awaitError<RestError>(client->rpc(QStringLiteral("x"), Json::object()));
    ASSERT_TRUE(unavailable);
    EXPECT_EQ(unavailable->status(), 503);
    EXPECT_EQ(unavailable->message(), QStringLiteral("Service Unavailable"));
}

// A call abandoned by a time-out can still be waiting when its client goes (a device reset): the
// manager deletes the reply, and the call must end then, not touch the deleted reply later.
TEST_F(BackendClientTest, ACallStillWaitingWhenItsClientGoesEndsAsALostConnection) {
    const QString path = QStringLiteral("/rest/v1/products");
    server.addFault({path, Fault::delay(3000)});
    QCoro::Task<QList<Json>> call = client->select(RestQuery(QStringLiteral("products")));
    // Runs the event loop until the server has recorded the request, so that the call is truly
    // waiting for its answer when the client is destroyed. Resetting earlier would test a request
    // that was never sent.
    while (server.requestsTo(path).isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    client.reset();
    // The task outlives its client and is awaited only now. It is moved because a QCoro task
    // cannot be copied.
    const auto lost = awaitError<ConnectionLostError>(std::move(call));
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->networkError(), QNetworkReply::OperationCanceledError);
}

// A body nested deeper than any record would end the program while it is read, on a 1 MB stack. In
// a list only the row that nests too deep is left out; elsewhere the answer is unreadable.
TEST(HttpAnswerTest, ADeeplyNestedRowIsLeftOutAndADeepBodyIsUnreadable) {
    test::runOnSmallStack([] {
        // The smallest depth shows that the limit on nesting lies below 100 levels; the larger
        // ones would exhaust the small stack if the reader descended one call per level.
        for (const int levels : {100, 10'000, 200'000}) {
            // With 2 levels the body would be {"rows":[[[]],{"id":"p1"}]}: the deep row comes
            // first, so the reader has to find where it ends to reach p1. The list sits inside an
            // object, so leaving rows out is not limited to a list at the top.
            const HttpAnswer rows{
                200, R"({"rows":[)" + QByteArray(levels, '[') + QByteArray(levels, ']') + R"(,{"id":"p1"}]})",
                "application/json"};
            try {
                // The exception is caught inside the loop so that one failing depth is reported
                // and the others still run.
                EXPECT_EQ(rows.json(), Json::parse(R"({"rows":[{"id":"p1"}]})")) << levels;
            } catch (const FormatError&) {
                ADD_FAILURE() << levels << " levels in one row made the whole answer unreadable";
            }
            // jsonIfAny() gives nothing for the same body, where json() gives the list without the
            // deep row.
            EXPECT_FALSE(rows.jsonIfAny()) << levels;

            QByteArray objects;
            for (int i = 0; i < levels; ++i) {
                objects += R"({"a":)";
            }
            // With 2 levels this is {"a":{"a":1}}. There is no list and so no row to leave out,
            // which means json() has to throw.
            const HttpAnswer body{200, objects + "1" + QByteArray(levels, '}'), "application/json"};
            try {
                body.json();
                ADD_FAILURE() << levels << " levels were read";
            } catch (const FormatError& error) {
                // The message is a fixed text for the user and carries nothing of the body.
                EXPECT_EQ(error.message(), QStringLiteral("La respuesta del servidor no se pudo leer"));
            }
        }
    });
}

// One faulty configuration row must not stop the rows after it from being read, page after page.
TEST_F(BackendClientTest, AConfigurationPageReadsWithoutItsOverDeepRow) {
    // The depth sits in one field of p1, but the whole row goes: a p1 without its tags would look
    // like a complete record.
    const QByteArray deep = QByteArray(20'000, '[') + QByteArray(20'000, ']');
    server.addFault({QStringLiteral("/rest/v1/products"),
                     Fault::rawJson(200, R"([{"id":"p1","sync_seq":1,"tags":)" + deep +
                                             R"(},{"id":"p2","sync_seq":2}])")});

    const QList<Json> rows = awaitTask(client->select(RestQuery(QStringLiteral("products"))));

    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.constFirst().value("id", ""), "p2");
}

TEST_F(BackendClientTest, FaultsCanSkipRequestsBeforeHittingOne) {
    // The last two values are how many matching requests to let through and how many to hit:
    // requests 1 and 2 pass, the third is dropped and the fourth passes again.
    server.addFault({QStringLiteral("/rest/v1/products"), Fault::drop(), 2, 1});
    const RestQuery products(QStringLiteral("products"));
    awaitTask(client->select(products));
    awaitTask(client->select(products));
    EXPECT_TRUE(awaitError<ConnectionLostError>(client->select(products)));
    awaitTask(client->select(products));
}

TEST_F(BackendClientTest, AnExpiringTokenIsRefreshedOnceForConcurrentRequests) {
    const QString userId = signIn();
    const QString firstToken = client->auth().currentSession()->accessToken();
    const QString firstStored = *store->session();
    // Both steps are needed: the advance makes the client see its token as ended before it sends,
    // and the next line makes the server refuse the old token if it were sent anyway.
    clock->advance(3600LL * 1000);
    server.auth().expireAccessTokens();

    // Both calls are started before either is awaited, so both meet the ended token. They must
    // share one refresh; two would show up as a third request to the token route.
    auto first = client->select(RestQuery(QStringLiteral("products")));
    auto second = client->select(RestQuery(QStringLiteral("devices")));
    awaitTask(std::move(first));
    awaitTask(std::move(second));

    const auto refreshes = server.requestsTo(QStringLiteral("/auth/v1/token"));
    EXPECT_EQ(refreshes.size(), 2); // the sign-in and one refresh
    EXPECT_FALSE(client->auth().currentSession()->accessToken() == firstToken);
    // The renewed session must be stored at once, or a restart would take up the old tokens.
    EXPECT_FALSE(*store->session() == firstStored);
    EXPECT_EQ(server.requestsTo(QStringLiteral("/rest/v1/devices")).constLast().userId, userId);
}

// Only a refusal of the refresh token may end the session: ending it over an outage would unlink the
// device for good, and the way back (clearing the app's data) deletes unsent sales.
TEST_F(BackendClientTest, OnlyARefusedRefreshTokenEndsTheSession) {
    const QByteArray proxyPage = "<html><body><h1>502 Bad Gateway</h1>nginx</body></html>";
    // The name serves only to mark which case failed.
    struct Case {
        const char* name;
        Fault fault;
        bool endsSession;
    };
    // The line is not drawn between 4xx and 5xx: 400, 401 and 403 refuse the token itself, while
    // 429 says only that there were too many requests and must keep the session.
    const Case cases[] = {
        {"400", Fault::answer(400, Json{{"error_code", "refresh_token_not_found"}, {"msg", "Invalid"}}),
         true},
        {"401", Fault::answer(401, Json{{"msg", "Unauthorized"}}), true},
        {"403", Fault::answer(403, Json{{"msg", "Forbidden"}}), true},
        {"429", Fault::answer(429, Json{{"msg", "Rate limit exceeded"}}), false},
        {"500", Fault::answer(500, Json{{"msg", "Internal error"}}), false},
        {"502 page", Fault::htmlPage(502, proxyPage), false},
        {"503", Fault::answer(503, Json()), false},
        {"504", Fault::htmlPage(504, "<html>Gateway Time-out</html>"), false},
        {"lost connection", Fault::drop(), false},
    };
    for (const Case& c : cases) {
        // Each case starts with its own store and client, since a case that ends the session would
        // leave nothing for the next one to refresh.
        store = std::make_shared<test::MemorySessionStore>();
        client = std::make_unique<BackendClient>(server.settings(), store, clock);
        const QString userId = awaitTask(client->auth().signInAnonymously()).userId();
        // With the token past its end, the select below has to refresh first, and that refresh is
        // what meets the fault.
        clock->advance(3600LL * 1000);

        server.addFault({QStringLiteral("/auth/v1/token"), c.fault});
        // The type of error differs from case to case, so only the failure itself is checked here.
        // The fault is then used up, and a later refresh gets the server's normal answer.
        EXPECT_ANY_THROW(awaitTask(client->select(RestQuery(QStringLiteral("products"))))) << c.name;
        EXPECT_EQ(client->hasSession(), !c.endsSession) << c.name;
        EXPECT_EQ(store->session().has_value(), !c.endsSession) << c.name;
        if (c.endsSession) {
            // Without a session, the next call would go out with no user, and the check below
            // would not apply.
            continue;
        }
        // The next call refreshes and goes through as the same device.
        awaitTask(client->select(RestQuery(QStringLiteral("products"))));
        EXPECT_EQ(server.requestsTo(QStringLiteral("/rest/v1/products")).constLast().userId, userId)
            << c.name;
    }

    // A refresh that times out keeps the session too.
    store = std::make_shared<test::MemorySessionStore>();
    // A limit of 200 ms against a delay of 2000 ms makes the refresh itself time out, before the
    // read is sent.
    client = std::make_unique<BackendClient>(server.settings(std::chrono::milliseconds(200)), store, clock);
    awaitTask(client->auth().signInAnonymously());
    clock->advance(3600LL * 1000);
    server.addFault({QStringLiteral("/auth/v1/token"), Fault::delay(2000)});
    EXPECT_TRUE(awaitError<TimeoutError>(client->select(RestQuery(QStringLiteral("products")))));
    EXPECT_TRUE(client->hasSession());
    EXPECT_TRUE(store->session().has_value());
}

TEST_F(BackendClientTest, ARefusedRefreshRaisesTheServiceRefusal) {
    signIn();
    clock->advance(3600LL * 1000);
    server.addFault(
        {QStringLiteral("/auth/v1/token"), Fault::answer(400, Json{{"error_code", "refresh_token_not_found"},
                                                                   {"msg", "Invalid Refresh Token"}})});
    // The read fails with an AuthError and not a RestError, because it was the refresh before it
    // that was refused. Callers of data requests must expect both types.
    const auto refused = awaitError<AuthError>(client->select(RestQuery(QStringLiteral("products"))));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code(), QStringLiteral("refresh_token_not_found"));
    EXPECT_EQ(refused->message(), QStringLiteral("Invalid Refresh Token"));
}

// The service may end a token before this device's clock says so; the call must not fail for it.
TEST_F(BackendClientTest, ACallRefusedForAnExpiredTokenIsRefreshedAndSentOnceMore) {
    const QString userId = signIn();
    server.setFunction(QStringLiteral("eco"), [](test::FakeBackend&, const test::FakeCall& call) {
        return Json{{"user", call.userId.toStdString()}};
    });

    // The clock is not advanced, so the client still believes in its token and sends it. The
    // server answers 401, the client refreshes and sends the call again: two requests for one
    // call.
    server.auth().expireAccessTokens();
    awaitTask(client->select(RestQuery(QStringLiteral("products"))));
    EXPECT_EQ(server.requestsTo(QStringLiteral("/rest/v1/products")).size(), 2);
    EXPECT_EQ(server.requestsTo(QStringLiteral("/rest/v1/products")).constLast().userId, userId);
    EXPECT_EQ(server.requestsTo(QStringLiteral("/auth/v1/token")).size(), 2); // the sign-in and one refresh

    server.auth().expireAccessTokens();
    // Functions go the same way as table reads: the handler sees the same user after the refresh,
    // which is the third request to the token route.
    EXPECT_EQ(awaitTask(client->invoke(QStringLiteral("eco"), Json::object())),
              Json({{"user", userId.toStdString()}}));
    EXPECT_EQ(server.requestsTo(QStringLiteral("/auth/v1/token")).size(), 3);

    // Once only: a second 401 is the answer.
    server.addFault({QStringLiteral("/rest/v1/products"),
                     Fault::answer(401, Json{{"code", "PGRST301"}, {"message", "JWT expired"}}), 0, 2});
    const auto refused = awaitError<RestError>(client->select(RestQuery(QStringLiteral("products"))));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status(), 401);
    // Two requests from the first read, plus the refused one and its single repeat. The token
    // count below is likewise the sign-in and three refreshes, one for each call that met a 401.
    EXPECT_EQ(server.requestsTo(QStringLiteral("/rest/v1/products")).size(), 4);
    EXPECT_EQ(server.requestsTo(QStringLiteral("/auth/v1/token")).size(), 4);

    // Without a session there is nothing to refresh: the key's 401 is the answer.
    awaitTask(client->auth().signOut());
    // Starts the counts from zero, so the checks below see only what happens after the sign-out.
    server.clearRequests();
    server.addFault({QStringLiteral("/rest/v1/products"), Fault::answer(401, Json{{"message", "No"}})});
    EXPECT_TRUE(awaitError<RestError>(client->select(RestQuery(QStringLiteral("products")))));
    EXPECT_EQ(server.requestsTo(QStringLiteral("/rest/v1/products")).size(), 1);
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/auth/v1/token")).isEmpty());
}

// The token's end is counted on this device's clock from "expires_in": a clock hours off must neither
// keep an ended token (the call fails) nor refresh on every call.
TEST_F(BackendClientTest, ADeviceClockHoursOffRefreshesOnlyWhenTheTokenEnds) {
    // A client that took the server's clock time for the token's end would, 2 hours ahead, refresh
    // on every call, and, 2 hours behind, keep an ended token for 2 hours more.
    for (const qint64 offsetHours : {-2, 2}) {
        SCOPED_TRACE(offsetHours);
        // The server keeps the fixture's clock and the client gets its own. In the first round the
        // server stands at 17:00 and the device at 15:00; the second round starts from the
        // server's advanced time, 18:00:10, with the device at 20:00:10.
        auto deviceClock = std::make_shared<FixedClock>(clock->now().addSecs(offsetHours * 3600));
        store = std::make_shared<test::MemorySessionStore>();
        client = std::make_unique<BackendClient>(server.settings(), store, deviceClock);
        awaitTask(client->auth().signInAnonymously());
        // Drops the sign-in from the record, so any request to the token route from here on is a
        // refresh.
        server.clearRequests();

        for (int i = 0; i < 3; ++i) {
            awaitTask(client->select(RestQuery(QStringLiteral("products"))));
        }
        EXPECT_TRUE(server.requestsTo(QStringLiteral("/auth/v1/token")).isEmpty());

        // Past the token's end on both clocks: one refresh before the call, no refused call.
        clock->advance(3610LL * 1000);
        deviceClock->advance(3610LL * 1000);
        awaitTask(client->select(RestQuery(QStringLiteral("products"))));
        awaitTask(client->select(RestQuery(QStringLiteral("products"))));
        // The first of the two reads refreshes and the second uses the new token. Three reads
        // before and two now make 5 in all; a sixth would mean that a call went out with the ended
        // token and was refused.
        EXPECT_EQ(server.requestsTo(QStringLiteral("/auth/v1/token")).size(), 1);
        EXPECT_EQ(server.requestsTo(QStringLiteral("/rest/v1/products")).size(), 5);

        // A restart takes up the stored end, on the device's clock too.
        BackendClient restarted(server.settings(), store, deviceClock);
        // Has to finish before the first call, since it is what brings the session from the store
        // into the new client. The count stays at 1 only if the token's end was stored with it.
        awaitTask(restarted.initialize());
        awaitTask(restarted.select(RestQuery(QStringLiteral("products"))));
        EXPECT_EQ(server.requestsTo(QStringLiteral("/auth/v1/token")).size(), 1);
    }
}

// A proxy's error page must never reach the staff's screen.
TEST_F(BackendClientTest, AnErrorWithoutAMessageNamesOnlyItsStatus) {
    const QByteArray page = "<html><head><title>502 Bad Gateway</title></head><body>cloudflare</body></html>";
    // The page is not JSON, so it holds no message to show. Only the status is worked into the
    // fixed text, and none of the page's words.
    server.addFault({QStringLiteral("/rest/v1/products"), Fault::htmlPage(502, page)});
    const auto rest = awaitError<RestError>(client->select(RestQuery(QStringLiteral("products"))));
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->message(), QStringLiteral("El servidor respondió con un error (502)"));
    EXPECT_EQ(rest->status(), 502);

    // Valid JSON, but the REST route does not take "error" for a message, so the fixed text
    // appears here too and "x" is not shown.
    server.addFault({QStringLiteral("/rest/v1/rpc/*"), Fault::answer(500, Json{{"error", "x"}})});
    const auto rpc = awaitError<RestError>(client->rpc(QStringLiteral("x"), Json::object()));
    ASSERT_TRUE(rpc);
    EXPECT_EQ(rpc->message(), QStringLiteral("El servidor respondió con un error (500)"));

    server.addFault({QStringLiteral("/auth/v1/token"), Fault::htmlPage(503, page)});
    const auto auth = awaitError<AuthError>(
        client->auth().signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("x")));
    ASSERT_TRUE(auth);
    EXPECT_EQ(auth->message(), QStringLiteral("El servidor respondió con un error (503)"));

    server.addFault({QStringLiteral("/functions/v1/*"), Fault::htmlPage(504, page)});
    const auto function = awaitError<FunctionError>(client->invoke(QStringLiteral("f"), Json::object()));
    ASSERT_TRUE(function);
    EXPECT_EQ(function->message(), QStringLiteral("El servidor respondió con un error (504)"));
}

TEST_F(BackendClientTest, InitializeTakesUpTheStoredSessionAndDropsAnUnreadableOne) {
    const QString userId = signIn();
    const QString stored = *store->session();

    // A second client on the same store stands for the app starting again: it knows nothing of the
    // session until initialize() has read it.
    BackendClient restarted(server.settings(), store, clock);
    awaitTask(restarted.initialize());
    ASSERT_TRUE(restarted.hasSession());
    EXPECT_EQ(restarted.auth().currentSession()->userId(), userId);
    awaitTask(restarted.select(RestQuery(QStringLiteral("products"))));
    EXPECT_EQ(server.requests().constLast().userId, userId);

    // Unreadable text must not make initialize() fail. The client starts signed out and clears the
    // store, so the next start does not meet the same text again.
    store->set(QStringLiteral("{not a session"));
    BackendClient broken(server.settings(), store, clock);
    awaitTask(broken.initialize());
    EXPECT_FALSE(broken.hasSession());
    EXPECT_FALSE(store->session().has_value());
}

TEST_F(BackendClientTest, PasswordRecoveryByCodeAndPkceExchange) {
    server.auth().addUser(QStringLiteral("ana@example.com"), QStringLiteral("vieja1"));

    awaitTask(client->auth().resetPasswordForEmail(QStringLiteral("ana@example.com")));
    const Json sent = server.requestsTo(QStringLiteral("/auth/v1/recover")).constLast().body;
    EXPECT_EQ(sent["code_challenge_method"], "s256");
    // An S256 challenge is a SHA-256 hash of 32 bytes in base64url without padding: 256 bits at 6
    // bits a character need 43 characters.
    EXPECT_EQ(sent["code_challenge"].get<std::string>().size(), 43u);

    const QString code = server.auth().lastRecoveryCode(QStringLiteral("ana@example.com"));
    const auto wrongCode = awaitError<AuthError>(
        client->auth().verifyRecoveryCode(QStringLiteral("ana@example.com"), QStringLiteral("000000x")));
    ASSERT_TRUE(wrongCode);
    EXPECT_EQ(wrongCode->code(), QStringLiteral("otp_expired"));

    // A correct code opens a session, and the password change below is made within it. The old
    // password is refused first, and the session must survive that for the second change to
    // succeed.
    awaitTask(client->auth().verifyRecoveryCode(QStringLiteral("ana@example.com"), code));
    ASSERT_TRUE(client->hasSession());
    const auto same = awaitError<AuthError>(client->auth().updatePassword(QStringLiteral("vieja1")));
    ASSERT_TRUE(same);
    EXPECT_EQ(same->code(), QStringLiteral("same_password"));
    awaitTask(client->auth().updatePassword(QStringLiteral("nueva22")));
    EXPECT_TRUE(server.auth().passwordIs(QStringLiteral("ana@example.com"), QStringLiteral("nueva22")));
    // Signs out so that the session found at the end of the test can only come from the code
    // exchange.
    awaitTask(client->auth().signOut());

    // The link of the same e-mail carries an authorisation code that only this client's verifier opens.
    awaitTask(client->auth().resetPasswordForEmail(QStringLiteral("ana@example.com")));
    const QString authCode = server.auth().lastPkceAuthCode(QStringLiteral("ana@example.com"));
    // Has its own empty store and never asked for a recovery, so it holds no matching verifier.
    // Its refused attempt must not use up the code either, because the right client exchanges the
    // same one next.
    BackendClient stranger(server.settings(), std::make_shared<test::MemorySessionStore>(), clock);
    EXPECT_TRUE(awaitError<AuthError>(stranger.auth().exchangeCodeForSession(authCode)));
    awaitTask(client->auth().exchangeCodeForSession(authCode));
    EXPECT_TRUE(client->hasSession());
}

TEST_F(BackendClientTest, PublicStorageAddressesSitUnderTheBucket) {
    // The slash in the object's path stays a separator and is not encoded. toString() gives the
    // readable form, in which the space appears as it is.
    EXPECT_EQ(
        client->publicStorageUrl(QStringLiteral("carta"), QStringLiteral("b1/lomo saltado.jpg")).toString(),
        server.url().toString() + QStringLiteral("/storage/v1/object/public/carta/b1/lomo saltado.jpg"));
    // The encoded form is what goes over the wire. Left as they are, "#" would start a fragment
    // and "?" could start a query, and the path would end at "b1/a"; they must become %23 and %3F.
    EXPECT_EQ(client->publicStorageUrl(QStringLiteral("carta"), QStringLiteral("b1/a#b?.jpg")).toEncoded(),
              server.url().toEncoded() + "/storage/v1/object/public/carta/b1/a%23b%3F.jpg");
}

} // namespace
} // namespace tepali
