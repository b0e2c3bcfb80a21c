/*
 * Serves a fake hosted backend over loopback HTTP. Each request is parsed, logged with its secrets
 * masked, and matched against the fault rules; then it is either answered normally or spoiled in
 * the way the matching rule says. Normal handling checks the API key, then passes the request by
 * path to the sign-in service, the tables, or a handler registered by name. Handlers get the
 * backend itself and can change its state, which is why some faults run the handling before
 * breaking the connection and others leave it out.
 */
#include "tepali_data/testing/fake_backend.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include "tepali_data/testing/fake_device_link.h"

namespace tepali::test {

namespace {

const QStringList kSecretKeys{"password", "refresh_token", "token", "code_verifier", "auth_code"};

// Works on its own copy, so the handlers still receive the real values. Only keys at the top level
// of an object are masked.
Json maskSecrets(Json body) {
    if (!body.is_object()) {
        return body;
    }
    for (const QString& key : kSecretKeys) {
        if (body.contains(key.toStdString())) {
            body[key.toStdString()] = "***";
        }
    }
    return body;
}

// These names are compared with the routes and with a fault rule's `method`. "OTHER" matches no
// route in handle().
QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    default:
        return "OTHER";
    }
}

// Closes the connection in the middle of an answer. Qt re-sends a GET on its own when the
// connection closes before the headers are through, which would hide the fault; once the headers
// are through it reports the lost connection.
void breakOff(QTcpSocket* socket) {
    // Announces 64 bytes but sends one, so the client cannot take the answer for complete.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 64\r\n\r\n[");
    socket->flush();
    // Deferred to the event loop, with the socket as context so that the call is dropped if the
    // socket is destroyed first.
    QTimer::singleShot(0, socket, [socket] { socket->abort(); });
}

} // namespace

QByteArray jsonBytes(const Json& value) {
    return QByteArray::fromStdString(value.dump());
}

// m_auth keeps a reference to the clock, so m_clock must be declared before it and own the clock
// for as long as it lives. The initialiser reads the member because the parameter has been moved
// from.
FakeBackend::FakeBackend(std::shared_ptr<const Clock> clock)
    : m_clock(std::move(clock))
    , m_auth(*m_clock) {
    // Whatever proxy the machine names, test traffic stays on loopback.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    installDeviceLinkFunctions(*this);
    // Port 0 lets the system pick a free port, so several backends can run side by side; url()
    // reports the one chosen.
    m_port = listen(QHostAddress::LocalHost, 0);
    Q_ASSERT(m_port != 0);
}

FakeBackend::~FakeBackend() = default;

QUrl FakeBackend::url() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

BackendSettings FakeBackend::settings(std::chrono::milliseconds requestTimeout) const {
    return BackendSettings{url(), apiKey(), requestTimeout};
}

void FakeBackend::setRpc(const QString& name, Handler handler) {
    m_rpcs[name] = std::move(handler);
}

void FakeBackend::setFunction(const QString& name, Handler handler) {
    m_functions[name] = std::move(handler);
}

void FakeBackend::addFault(FaultRule rule) {
    // Each rule starts its own count at zero, so `skip` does not cover requests received before
    // the rule was added.
    m_faults.append(ActiveRule{std::move(rule), 0});
}

void FakeBackend::clearFaults() {
    m_faults.clear();
}

QList<FakeRequest> FakeBackend::requestsTo(const QString& path) const {
    QList<FakeRequest> matching;
    for (const FakeRequest& request : m_requests) {
        if (request.path == path) {
            matching << request;
        }
    }
    return matching;
}

// The first rule that matches and is past its skips takes the request, and later rules do not
// count it. With skip 1 and times 2, the first matching request passes, the second and third are
// hit, and the fourth is normal again. A request skipped by one rule may still be hit by a later
// one.
std::optional<Fault> FakeBackend::takeFault(const FakeRequest& request) {
    for (ActiveRule& active : m_faults) {
        const FaultRule& rule = active.rule;
        const bool pathMatches = rule.path.endsWith(QLatin1Char('*'))
                                     ? request.path.startsWith(rule.path.chopped(1))
                                     : request.path == rule.path;
        if (!pathMatches || (!rule.method.isEmpty() && rule.method != request.method) ||
            active.rule.times <= 0) {
            continue;
        }
        if (++active.seen <= rule.skip) {
            continue;
        }
        --active.rule.times;
        return rule.fault;
    }
    return std::nullopt;
}

bool FakeBackend::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    FakeRequest received;
    received.method = methodName(request.method());
    received.path = request.url().path();
    received.query = request.query();
    received.apiKeyValid = request.value("apikey") == apiKey().toUtf8();
    const QByteArray authorization = request.value("authorization");
    const QByteArray bearer = authorization.startsWith("Bearer ") ? authorization.mid(7) : QByteArray();
    // Resolved on arrival, so for a delayed table read or function call the token counts as it
    // stood before the delay.
    received.userId = m_auth.userOfAccessToken(QString::fromUtf8(bearer)).value_or(QString());
    const QByteArray rawBody = request.body();
    // Parsing without exceptions turns malformed input into a discarded value instead of throwing.
    // An empty body becomes null.
    const Json body =
        rawBody.trimmed().isEmpty() ? Json() : Json::parse(rawBody.toStdString(), nullptr, false);
    received.body = body;
    // Logged before a fault is chosen, so requests that get dropped or refused appear in the log
    // too.
    m_requests << FakeRequest{received.method,   received.path,        received.query,
                              maskSecrets(body), received.apiKeyValid, received.userId};

    const std::optional<Fault> fault = takeFault(received);
    // A responder can be moved but not copied; sharing it lets the lambda below be copied into a
    // timer and keeps the responder alive until the delayed answer.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    const QPointer<QTcpSocket> guard(socket);
    const auto answerNormally = [this, received, bearer, responder, guard] {
        // The guard turns null when the socket is destroyed during a delay. The request is then
        // not handled at all, so it leaves no effects.
        if (!guard) {
            return;
        }
        const Answer answer = handle(received, bearer);
        responder->write(answer.body, {{"Content-Type", answer.contentType}},
                         QHttpServerResponder::StatusCode(answer.status));
    };
    if (!fault) {
        answerNormally();
        return true;
    }
    switch (fault->kind) {
    case Fault::Kind::Delay:
        // With `this` as context, a pending answer is cancelled when the backend is destroyed.
        QTimer::singleShot(fault->delayMs, this, answerNormally);
        break;
    case Fault::Kind::Drop:
        breakOff(socket);
        break;
    case Fault::Kind::DropAfterHandling:
        // The answer is discarded on purpose: the client sees a lost connection although the
        // change has been made, which is the case a retry must cope with.
        handle(received, bearer);
        breakOff(socket);
        break;
    case Fault::Kind::CutBody: {
        const Answer answer = handle(received, bearer);
        responder->writeStatusLine(QHttpServerResponder::StatusCode(answer.status));
        responder->writeHeader("Content-Type", answer.contentType);
        // States the full length while half is sent: for a 100-byte body the client is promised
        // 100 bytes and gets 50.
        responder->writeHeader("Content-Length", QByteArray::number(answer.body.size()));
        responder->writeBody(answer.body.left(answer.body.size() / 2));
        // abort() discards unsent data, so the headers and half body are pushed out first.
        socket->flush();
        QTimer::singleShot(0, socket, [socket] { socket->abort(); });
        break;
    }
    case Fault::Kind::Status:
        responder->write(jsonBytes(fault->body), {{"Content-Type", "application/json"}},
                         QHttpServerResponder::StatusCode(fault->status));
        break;
    case Fault::Kind::MalformedJson:
        responder->write(QByteArrayLiteral("{\"broken\": [1, 2"), {{"Content-Type", "application/json"}},
                         QHttpServerResponder::StatusCode::Ok);
        break;
    case Fault::Kind::Page:
        responder->write(fault->page, {{"Content-Type", "text/html"}},
                         QHttpServerResponder::StatusCode(fault->status));
        break;
    case Fault::Kind::RawJson:
        responder->write(fault->page, {{"Content-Type", "application/json"}},
                         QHttpServerResponder::StatusCode(fault->status));
        break;
    }
    // Tells Qt that the request is taken, even when the answer is still waiting on a timer.
    return true;
}

void FakeBackend::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

FakeBackend::Answer FakeBackend::handle(const FakeRequest& request, const QByteArray& bearer) {
    // Comes first, so a wrong key is refused on every route, sign-in included.
    if (!request.apiKeyValid) {
        return {401, jsonBytes(Json{{"message", "Invalid API key"}})};
    }
    const QString token = QString::fromUtf8(bearer);
    static const QString kAuth = QStringLiteral("/auth/v1/");
    static const QString kRpc = QStringLiteral("/rest/v1/rpc/");
    static const QString kRest = QStringLiteral("/rest/v1/");
    static const QString kFunctions = QStringLiteral("/functions/v1/");
    if (request.path.startsWith(kAuth)) {
        const FakeAuth::Reply reply =
            m_auth.handle(request.method, request.path.mid(kAuth.size()), request.query, request.body, token);
        // A null body, as logout returns with its 204, is sent as no bytes instead of the text
        // "null".
        return {reply.status, reply.body.is_null() ? QByteArray() : jsonBytes(reply.body)};
    }
    // A bearer that is neither the publishable key nor a live access token is refused, as the
    // service refuses an expired or forged token.
    const bool authorized = token == apiKey() || !request.userId.isEmpty();
    if (!authorized && request.path.startsWith(QStringLiteral("/rest/v1/"))) {
        return {401, jsonBytes(Json{
                         {"code", "PGRST301"},
                         {"details", nullptr},
                         {"hint", nullptr},
                         {"message", "JWT expired"},
                     })};
    }
    if (request.path.startsWith(kRpc) && request.method == "POST") {
        return handleCall(m_rpcs, request, request.path.mid(kRpc.size()), true);
    }
    if (request.path.startsWith(kRest) && request.method == "GET") {
        return handleRest(request, request.path.mid(kRest.size()));
    }
    if (request.path.startsWith(kFunctions) && request.method == "POST") {
        // Functions report a bad token in their own form, so they are not covered by the REST
        // refusal above.
        if (!authorized) {
            return {401, jsonBytes(Json{{"code", 401}, {"message", "Invalid JWT"}})};
        }
        return handleCall(m_functions, request, request.path.mid(kFunctions.size()), false);
    }
    return {404, jsonBytes(Json{{"message", "no Route matched with those values"}})};
}

FakeBackend::Answer FakeBackend::handleRest(const FakeRequest& request, const QString& table) {
    try {
        // A FakeRefusal thrown while selecting becomes the HTTP answer; other exceptions are not
        // caught here.
        return {200, jsonBytes(m_tables.select(table, request.query))};
    } catch (const FakeRefusal& refusal) {
        return {refusal.status, jsonBytes(refusal.body)};
    }
}

FakeBackend::Answer FakeBackend::handleCall(const std::map<QString, Handler>& handlers,
                                            const FakeRequest& request, const QString& name, bool isRpc) {
    const auto handler = handlers.find(name);
    if (handler == handlers.end()) {
        // An unknown name gets a 404 in the form of its interface: a REST error with a code for
        // database functions, a plain "error" object for serverless ones.
        const FakeRefusal missing =
            isRpc ? restRefusal(
                        404, QStringLiteral("PGRST202"),
                        QStringLiteral("Could not find the function public.%1 in the schema cache").arg(name))
                  : FakeRefusal{404, Json{{"error", "Requested function was not found"}}};
        return {missing.status, jsonBytes(missing.body)};
    }
    try {
        const Json answer = handler->second(*this, FakeCall{request.body, request.userId});
        // A string from a serverless function goes out raw: ok is two bytes of plain text, while a
        // database function's answer is sent as JSON, quotes included.
        if (!isRpc && answer.is_string()) {
            return {200, QByteArray::fromStdString(answer.get<std::string>()), "text/plain"};
        }
        return {200, jsonBytes(answer)};
    } catch (const FakeRefusal& refusal) {
        return {refusal.status, jsonBytes(refusal.body)};
    }
}

} // namespace tepali::test
