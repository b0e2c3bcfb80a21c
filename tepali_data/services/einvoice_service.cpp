/*
 * Talks to the backend about electronic documents in two ways. process() and lookup() go through
 * _invoke(), which calls the serverless function, limits its time, turns failures into messages
 * and makes the answer an object. reissue() calls a database function through callService()
 * instead. On failure process() and reissue() raise, while lookup() turns a StateError into a
 * not-found answer carrying its message.
 */
#include "tepali_data/services/einvoice_service.h"

#include <exception>
#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/link/require_session.h"
#include "tepali_data/services/service_call.h"
#include "tepali_data/async/with_timeout.h"

namespace tepali {

namespace {

const QString kFunction = QStringLiteral("facturacion");

// Rethrows the stored failure to sort it by type. An error answered by the function itself keeps
// the function's own words; the rest goes to the common service handling with the invoicing
// offline message.
[[noreturn]] void raiseInvoicingFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const FunctionError& error) {
        const Json& body = error.details();
        // A body {"error": "SUNAT no responde"} gives just that text. With {"message": "boom"} and
        // status 500 the caller gets "La facturación no respondió (500)".
        if (body.is_object() && body.contains("error")) {
            throw StateError(textOf(body["error"]));
        }
        throw StateError(QStringLiteral("La facturación no respondió (%1)").arg(error.status()));
    } catch (...) {
        raiseServiceFailure(std::current_exception(), SupabaseEInvoiceService::offlineMessage);
    }
}

/// The function's answer as an object: an object as it is, a text holding one decoded.
Json answerObject(const Json& answer) {
    if (answer.is_object()) {
        return answer;
    }
    if (answer.is_string()) {
        const QString text = answer.get<QString>().trimmed();
        // Only a text that begins like an object is decoded, and then it must parse. A plain word
        // such as "procesado" falls through to the empty object below.
        if (text.startsWith(QLatin1Char('{'))) {
            const std::optional<Json> decoded = parseJson(text);
            if (!decoded) {
                throw FormatError(QStringLiteral("La respuesta de la facturación no se pudo leer"), text);
            }
            if (!decoded->is_object()) {
                throw JsonTypeError(QStringLiteral("La respuesta de la facturación no es un objeto"));
            }
            return *decoded;
        }
    }
    // Callers can look up keys without checking the type first; process() reads this as no
    // documents.
    return Json::object();
}

} // namespace

const QString SupabaseEInvoiceService::offlineMessage =
    QStringLiteral("Sin internet: el comprobante se emite cuando vuelva la conexión");
const QString SupabaseEInvoiceService::lookupOfflineMessage =
    QStringLiteral("Sin internet: escribe los datos a mano");

SupabaseEInvoiceService::SupabaseEInvoiceService(std::shared_ptr<BackendClient> client, QString businessId,
                                                 EInvoiceTimeouts timeouts)
    : m_client(std::move(client))
    , m_businessId(std::move(businessId))
    , m_timeouts(timeouts) {}

QCoro::Task<Json> SupabaseEInvoiceService::_invoke(Json body, std::chrono::milliseconds timeout) {
    // Outside the try block, so a lost session keeps its own message instead of passing through
    // raiseInvoicingFailure().
    _requireSession(*m_client);
    Json answer;
    std::exception_ptr failure;
    try {
        QCoro::Task<Json> call = m_client->invoke(kFunction, body);
        // Running out of time throws here too and ends, like a dropped connection, in the offline
        // message.
        answer = co_await withTimeout(std::move(call), timeout, kNoTimelyAnswerMessage);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        raiseInvoicingFailure(failure);
    }
    co_return answerObject(answer);
}

QCoro::Task<QList<Json>> SupabaseEInvoiceService::process(std::optional<QString> receiptId) {
    Json body{{"action", "procesar"}, {"business_id", m_businessId}};
    // Without a receipt the key is left out altogether, not sent as null, and the request covers
    // the whole business.
    if (receiptId) {
        body["receipt_id"] = *receiptId;
    }
    QCoro::Task<Json> call = _invoke(body, m_timeouts.process);
    const Json answer = co_await std::move(call);
    const auto documents = answer.find("documents");
    QList<Json> rows;
    if (documents == answer.end() || documents->is_null()) {
        co_return rows;
    }
    if (!documents->is_array()) {
        throw JsonTypeError(QStringLiteral("«documents» de la facturación no es una lista"));
    }
    for (const Json& row : *documents) {
        // Other elements are skipped without an error: [{"id": "doc-1"}, 3] gives one row.
        if (row.is_object()) {
            rows.append(row);
        }
    }
    co_return rows;
}

QCoro::Task<DocumentLookup> SupabaseEInvoiceService::lookup(CustomerDocType docType, QString number) {
    // The number is normalised before sending: " 4567 8912 " goes out as "45678912".
    const Json body{
        {"action", "consultar"},
        {"business_id", m_businessId},
        {"doc_type", codeOf(docType)},
        {"number", normalizeDocNumber(number)},
    };
    QString problem;
    try {
        QCoro::Task<Json> call = _invoke(body, m_timeouts.lookup);
        const Json answer = co_await std::move(call);
        co_return DocumentLookup::fromJson(answer);
    } catch (const StateError& error) {
        // _invoke() reports a lost connection with the text about issuing documents, which does
        // not fit a lookup. It is recognised by comparing the text, so the two must stay the same
        // constant. Other messages, such as "Sin cupo de consultas", pass unchanged. Only
        // StateError is caught: an unreadable answer still raises.
        problem = error.message() == offlineMessage ? lookupOfflineMessage : error.message();
    }
    co_return DocumentLookup::notFound(problem);
}

QCoro::Task<Json> SupabaseEInvoiceService::reissue(std::optional<CustomerSnapshot> customer,
                                                   SaleDocumentKind kind, QString receiptId,
                                                   QString workerId) {
    const QString function = QStringLiteral("einvoice_reissue");
    const Json params{
        {"p_receipt", receiptId},
        {"p_kind", codeOf(kind)},
        {"p_customer", customer ? customer->toJson() : Json()},
        {"p_worker", workerId},
    };
    // Built for each call because the reissue has its own time limit, apart from those for
    // processing and lookup.
    const ServiceLimits limits{m_timeouts.reissue, offlineMessage};
    QCoro::Task<Json> call = callService(*m_client, function, params, limits);
    const Json answer = co_await std::move(call);
    co_return requireObject(answer, function);
}

} // namespace tepali
