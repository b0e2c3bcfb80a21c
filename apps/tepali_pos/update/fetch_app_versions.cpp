/*
 * Downloads the version list with a size cap and a time limit for each step. A loop looks at the
 * reply, takes what has arrived, and then waits for ReplyProgress to report movement, under the
 * limit of the step the request is in. An answer that is refused ends as no value, while a
 * timeout, a broken connection or bad JSON ends as an exception.
 */
#include "apps/tepali_pos/update/fetch_app_versions.h"

#include <memory>

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>

#include "apps/tepali_pos/update/reply_progress.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/async/delete_later.h"
#include "tepali_data/async/signal_wait.h"

namespace tepali {

namespace {

/// Stops the request and lets the client go, on every way out of the reading.
struct AbortOnExit {
    QNetworkReply* reply;
    LaterPtr<QNetworkAccessManager> manager;

    // Signals are cut first, so that abort() does not call back into listeners. The manager, a
    // member, is let go only after this body, while the reply it owns is still usable here.
    ~AbortOnExit() {
        reply->disconnect();
        if (!reply->isFinished()) {
            reply->abort();
        }
    }
};

bool headArrived(QNetworkReply* reply) {
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

} // namespace

QCoro::Task<std::optional<Json>> fetchAppVersions(QUrl address, VersionsFetchLimits limits) {
    AbortOnExit request{nullptr, LaterPtr<QNetworkAccessManager>(new QNetworkAccessManager)};
    QNetworkRequest get(address);
    get.setRawHeader("cache-control", "no-cache");
    request.reply = request.manager->get(get);
    QNetworkReply* reply = request.reply;
    ReplyProgress progress(reply);
    QByteArray body;
    bool headChecked = false;
    while (true) {
        // The head is judged once, before any byte of the body is kept. An announced length of
        // 65,536 passes and 65,537 is refused without reading on.
        if (headArrived(reply) && !headChecked) {
            headChecked = true;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (status != 200 || (length.isValid() && length.toLongLong() > kVersionsMaxBytes)) {
                co_return std::nullopt;
            }
        }
        if (headChecked) {
            body += reply->readAll();
            // Needed even after the check of the head, since a server may announce no length.
            if (body.size() > kVersionsMaxBytes) {
                co_return std::nullopt;
            }
        }
        // Asked only after reading, so bytes that arrive together with the end are not lost.
        if (reply->isFinished()) {
            break;
        }
        std::chrono::milliseconds limit = limits.chunk;
        // The limit follows the step: `open` before any connecting, `connect` until the request is
        // sent, `head` until the status is known, then `chunk`. It starts afresh with every
        // signal, so it bounds silence and not the whole download.
        if (!progress.connecting() && !progress.sent()) {
            limit = limits.open;
        } else if (!progress.sent()) {
            limit = limits.connect;
        } else if (!headChecked) {
            limit = limits.head;
        }
        auto step = signalOf(&progress, &ReplyProgress::moved, limit);
        const bool moved = co_await std::move(step);
        if (!moved) {
            throw TimeoutError(QStringLiteral("La lista de versiones no respondió a tiempo"));
        }
    }
    // An answer with another status has already left the loop as no value, so this is about broken
    // connections and replies that ended without a head.
    if (reply->error() != QNetworkReply::NoError || !headChecked) {
        throw StateError(QStringLiteral("No se pudo leer la lista de versiones: ") + reply->errorString());
    }
    try {
        co_return Json::parse(body.constData(), body.constData() + body.size());
    } catch (const Json::exception&) {
        throw FormatError(QStringLiteral("La lista de versiones no es JSON"));
    }
}

} // namespace tepali
