#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include "tepali_core/base/clock.h"
#include "tepali_core/base/json.h"
#include "tepali_data/backend/backend_settings.h"
#include "tepali_data/testing/fake_auth.h"
#include "tepali_data/testing/fake_tables.h"

namespace tepali::test {

/// One request as the test backend received it. Secrets in the body ("password", tokens, codes)
/// are masked, so a test that prints the log prints no secret.
struct FakeRequest {
    QByteArray method;
    QString path;
    QUrlQuery query;
    Json body;
    bool apiKeyValid = false;
    /// The signed-in user the request came from; empty for the publishable key alone.
    QString userId;
};

/// What the test backend does instead of answering normally.
struct Fault {
    enum class Kind {
        Delay,             ///< answer normally after `delayMs`
        Drop,              ///< break the connection off without handling the request
        DropAfterHandling, ///< handle the request (its effects stay), then break the connection off
        CutBody,           ///< handle it, send the headers and half the body, then close
        Status,            ///< answer `status` with `body`, without handling the request
        MalformedJson,     ///< answer 200 with a body that is not JSON, without handling
        Page,              ///< answer `status` with the HTML `page`, as a proxy does, without handling
        RawJson,           ///< answer `status` with `page` as a JSON body, byte for byte, without handling
    };
    Kind kind = Kind::Drop;
    int delayMs = 0;
    int status = 500;
    Json body;
    QByteArray page = {};

    static Fault delay(int milliseconds) { return {Kind::Delay, milliseconds, 0, {}}; }
    static Fault drop() { return {Kind::Drop, 0, 0, {}}; }
    static Fault dropAfterHandling() { return {Kind::DropAfterHandling, 0, 0, {}}; }
    static Fault cutBody() { return {Kind::CutBody, 0, 0, {}}; }
    static Fault answer(int status, Json body) { return {Kind::Status, 0, status, std::move(body)}; }
    static Fault malformedJson() { return {Kind::MalformedJson, 0, 0, {}}; }
    static Fault htmlPage(int status, QByteArray page) {
        return {Kind::Page, 0, status, {}, std::move(page)};
    }
    /// A body no well-behaved server would build, such as text nested thousands of levels deep.
    static Fault rawJson(int status, QByteArray body) {
        return {Kind::RawJson, 0, status, {}, std::move(body)};
    }
};

/// Which requests a fault hits: `path` exactly (or every path beginning with it when it ends with
/// "*"), optionally one method; the first `skip` matching requests pass, then `times` are hit.
struct FaultRule {
    QString path;
    Fault fault;
    int skip = 0;
    int times = 1;
    QByteArray method = {};
};

/// A call of a database function or serverless function, as its handler sees it.
struct FakeCall {
    Json params;
    /// The calling user; empty for the publishable key alone.
    QString userId;
};

/// A refusal raised by a function handler: answered with `status` and `body`.
struct FakeRefusal {
    int status;
    Json body;
};

/// A refusal of a database function in the REST interface's form.
FakeRefusal restRefusal(int status, const QString& code, const QString& message);

/// The hosted backend for tests: the sign-in service, REST reads of in-memory tables, database
/// functions and serverless functions, over real HTTP on 127.0.0.1 with an ephemeral port. Can be
/// told to delay, drop, cut, refuse or garble any route. Later features add their tables and
/// functions to this one server.
class FakeBackend : public QAbstractHttpServer {
public:
    using Handler = std::function<Json(FakeBackend&, const FakeCall&)>;

    explicit FakeBackend(std::shared_ptr<const Clock> clock = Clock::system());
    ~FakeBackend() override;

    QUrl url() const;
    QString apiKey() const { return QStringLiteral("fake-publishable-key"); }
    /// Settings for a client of this server.
    BackendSettings settings(std::chrono::milliseconds requestTimeout = std::chrono::seconds(5)) const;

    FakeTables& tables() { return m_tables; }
    const FakeTables& tables() const { return m_tables; }
    FakeAuth& auth() { return m_auth; }
    const FakeAuth& auth() const { return m_auth; }
    const Clock& clock() const { return *m_clock; }

    /// Registers (or replaces) a database function answered at "/rest/v1/rpc/<name>".
    void setRpc(const QString& name, Handler handler);
    /// Registers (or replaces) a serverless function answered at "/functions/v1/<name>".
    void setFunction(const QString& name, Handler handler);

    void addFault(FaultRule rule);
    void clearFaults();

    const QList<FakeRequest>& requests() const { return m_requests; }
    /// The requests whose path is `path`.
    QList<FakeRequest> requestsTo(const QString& path) const;
    void clearRequests() { m_requests.clear(); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
    };
    struct ActiveRule {
        FaultRule rule;
        int seen = 0;
    };

    std::optional<Fault> takeFault(const FakeRequest& request);
    Answer handle(const FakeRequest& request, const QByteArray& bearer);
    Answer handleRest(const FakeRequest& request, const QString& table);
    Answer handleCall(const std::map<QString, Handler>& handlers, const FakeRequest& request,
                      const QString& name, bool isRpc);

    std::shared_ptr<const Clock> m_clock;
    FakeTables m_tables;
    FakeAuth m_auth;
    std::map<QString, Handler> m_rpcs;
    std::map<QString, Handler> m_functions;
    QList<ActiveRule> m_faults;
    QList<FakeRequest> m_requests;
    quint16 m_port = 0;
};

/// A JSON answer body.
QByteArray jsonBytes(const Json& value);

} // namespace tepali::test
