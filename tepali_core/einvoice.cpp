/*
 * Reads the backend's JSON rows into electronic documents and derives from them what may be
 * printed and what is said about a void. The tables translate stored codes to values and back.
 * fromRow is the way in from JSON: it gives up on a row without its three ids, raises an error for
 * a code of the wrong JSON type and fills the other gaps with defaults. isRegistered, isPrintable
 * and voidLabel then work on the stored fields alone, so the defaults chosen while reading decide
 * their answers.
 */
#include "tepali_core/einvoice.h"

#include <utility>

#include "tepali_core/code_table.h"
#include "tepali_core/errors.h"
#include "tepali_core/time_text.h"

namespace tepali {
namespace {

constexpr CodeEntry<ElectronicDocumentKind::Value> kKinds[] = {
    {ElectronicDocumentKind::boleta, u"boleta", u"Boleta"},
    {ElectronicDocumentKind::factura, u"factura", u"Factura"},
    {ElectronicDocumentKind::creditNote, u"nota_credito", u"Nota de crédito"},
};

using Status = ElectronicDocumentStatus;
// Four statuses share the label "Enviando a SUNAT", so a label can't be turned back into a status;
// only the codes are distinct.
constexpr CodeEntry<Status::Value> kStatuses[] = {
    {Status::pending, u"PENDING", u"Por enviar"},
    {Status::blocked, u"BLOCKED", u"Detenido"},
    {Status::invalid, u"INVALID", u"Por corregir"},
    {Status::cancelled, u"CANCELLED", u"Cancelado"},
    {Status::readyToSend, u"READY_TO_SEND", u"Enviando a SUNAT"},
    {Status::sending, u"SENDING", u"Enviando a SUNAT"},
    {Status::ticketPending, u"TICKET_PENDING", u"Enviando a SUNAT"},
    {Status::submissionUnknown, u"SUBMISSION_UNKNOWN", u"Enviando a SUNAT"},
    {Status::accepted, u"ACCEPTED", u"Aceptado"},
    {Status::observed, u"ACCEPTED_WITH_OBSERVATIONS", u"Aceptado con observaciones"},
    {Status::rejected, u"REJECTED", u"Rechazado"},
    {Status::error, u"ERROR", u"Error"},
    {Status::voidPending, u"VOID_PENDING", u"Anulación en curso"},
    {Status::voided, u"VOIDED", u"Anulado"},
};

// The labels are empty because FiscalVoidMode offers no label; voidLabel words the modes itself.
constexpr CodeEntry<FiscalVoidMode::Value> kVoidModes[] = {
    {FiscalVoidMode::withdrawal, u"baja", u""},
    {FiscalVoidMode::creditNote, u"nota_credito", u""},
};

// A code that must be text when it is there; null counts as absent.
std::optional<QString> codeText(const Json& row, std::string_view key) {
    const auto it = row.find(key);
    if (it == row.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        throw JsonTypeError(QStringLiteral("Un documento electrónico trae «") + QString::fromUtf8(key) +
                            QStringLiteral("» que no es texto"));
    }
    return it->get<QString>();
}

// A time text; any other value is read as its JSON text, which never parses.
std::optional<QDateTime> timeOf(const Json& row, std::string_view key) {
    const auto it = row.find(key);
    if (it == row.end()) {
        return std::nullopt;
    }
    return parseIsoTime(textOf(*it));
}

// Whole numbers as they are, other numbers truncated, texts only when they hold a whole number.
std::optional<Money> amountOf(const Json& row, std::string_view key) {
    const auto it = row.find(key);
    if (it == row.end()) {
        return std::nullopt;
    }
    // Texts are parsed here, strictly: " 1250 " gives 1250 céntimos, while "12.50" or an empty
    // text gives no amount instead of zero.
    if (it->is_string()) {
        bool ok = false;
        const qint64 cents = it->get<QString>().trimmed().toLongLong(&ok);
        return ok ? std::optional<Money>(Money(cents)) : std::nullopt;
    }
    const auto cents = lenientWhole(row, key);
    return cents ? std::optional<Money>(Money(*cents)) : std::nullopt;
}

} // namespace

QString ElectronicDocumentKind::code() const {
    return codeOf(kKinds, m_value);
}

QString ElectronicDocumentKind::label() const {
    return labelOf(kKinds, m_value);
}

QString ElectronicDocumentKind::printedTitle() const {
    switch (m_value) {
    case boleta:
        return QStringLiteral("BOLETA DE VENTA ELECTRÓNICA");
    case factura:
        return QStringLiteral("FACTURA ELECTRÓNICA");
    case creditNote:
        return QStringLiteral("NOTA DE CRÉDITO ELECTRÓNICA");
    }
    return {};
}

QString ElectronicDocumentKind::sunatType() const {
    switch (m_value) {
    case boleta:
        return QStringLiteral("03");
    case factura:
        return QStringLiteral("01");
    case creditNote:
        return QStringLiteral("07");
    }
    return {};
}

ElectronicDocumentKind ElectronicDocumentKind::fromCode(const QString& code) {
    // An unknown code becomes a boleta, so a new kind needs its row in kKinds as well as its cases
    // in printedTitle and sunatType.
    return valueOfCode<ElectronicDocumentKind>(kKinds, code).value_or(boleta);
}

QString ElectronicDocumentStatus::code() const {
    return codeOf(kStatuses, m_value);
}

QString ElectronicDocumentStatus::label() const {
    return labelOf(kStatuses, m_value);
}

bool ElectronicDocumentStatus::needsAction() const {
    // Cancelled is left out although it counts as unregistered, and rejected and error are
    // included although such a document may already carry a number.
    return m_value == blocked || m_value == invalid || m_value == rejected || m_value == error;
}

ElectronicDocumentStatus ElectronicDocumentStatus::fromCode(const QString& code) {
    // Falling back to pending keeps a document with an unknown status unregistered, and so
    // unprintable, even when it has a number.
    return valueOfCode<ElectronicDocumentStatus>(kStatuses, code).value_or(pending);
}

QString FiscalVoidMode::code() const {
    return codeOf(kVoidModes, m_value);
}

std::optional<FiscalVoidMode> FiscalVoidMode::fromCode(const QString& code) {
    return valueOfCode<FiscalVoidMode>(kVoidModes, code);
}

ElectronicDocument::ElectronicDocument(Fields fields)
    : m_fields(std::move(fields)) {}

bool ElectronicDocument::isRegistered() const {
    // The test names the statuses that don't count, so a status added to the enumeration counts as
    // registered unless it is listed here. A numbered document that is still readyToSend already
    // passes; acceptance is not required.
    const Status status = m_fields.status;
    return m_fields.number && status != Status::pending && status != Status::blocked &&
           status != Status::invalid && status != Status::cancelled;
}

bool ElectronicDocument::isPrintable() const {
    // Documents with a void pending or completed stay printable, since only rejected and error are
    // taken away here.
    return isRegistered() && m_fields.status != Status::rejected && m_fields.status != Status::error;
}

std::optional<QString> ElectronicDocument::voidLabel() const {
    const QString state = m_fields.voidState.value_or(QString());
    // An absent mode compares unequal to withdrawal, so a void without a known mode gets the
    // credit note wording below.
    const bool withdrawal = m_fields.voidMode == FiscalVoidMode::withdrawal;
    if (state == u"waiting") {
        return withdrawal ? QStringLiteral("Baja pendiente (espera la aceptación de SUNAT)")
                          : QStringLiteral("Nota de crédito pendiente (espera la aceptación de SUNAT)");
    }
    // The mode is not consulted for this state: "sent" reads as a withdrawal whatever voidMode
    // holds.
    if (state == u"sent") {
        return QStringLiteral("Baja enviada a SUNAT");
    }
    if (state == u"done") {
        return withdrawal ? QStringLiteral("Dado de baja") : QStringLiteral("Anulado con nota de crédito");
    }
    // The backend's message is added after a colon when there is one; otherwise the plain sentence
    // stands alone.
    if (state == u"error") {
        const QString failed = QStringLiteral("La anulación no se completó");
        return m_fields.voidMessage ? failed + QStringLiteral(": ") + *m_fields.voidMessage : failed;
    }
    // An absent state and one not listed above both end here, so neither shows a label.
    return std::nullopt;
}

std::optional<ElectronicDocument> ElectronicDocument::fromRow(const Json& row) {
    if (!row.is_object()) {
        return std::nullopt;
    }
    auto id = exactText(row, "id");
    auto receiptId = exactText(row, "receipt_id");
    auto ticketId = exactText(row, "ticket_id");
    // This return comes before the codes are read, so a row lacking an id is dropped quietly even
    // if its "kind" is a number, which would otherwise raise a JsonTypeError.
    if (!id || !receiptId || !ticketId) {
        return std::nullopt;
    }
    // These three reads can throw, and they run before the document is built, so a bad code yields
    // no document at all.
    const auto kind = codeText(row, "kind");
    const auto status = codeText(row, "status");
    const auto voidMode = codeText(row, "void_mode");
    const auto customer = row.find("customer");
    const auto env = row.find("env");
    // An absent kind or status takes the same fallback as an unknown code, while an unknown void
    // mode stays without a value. A missing or unreadable "created_at" becomes the epoch, which
    // sorts the document before those with later times. "env" is checked to be text before it is
    // read as a string, because the JSON library throws on a type mismatch; anything but "pruebas"
    // leaves isTest false.
    return ElectronicDocument(Fields{
        .id = std::move(*id),
        .receiptId = std::move(*receiptId),
        .ticketId = std::move(*ticketId),
        .kind = ElectronicDocumentKind::fromCode(kind.value_or(QString())),
        .status = ElectronicDocumentStatus::fromCode(status.value_or(QString())),
        .createdAt = timeOf(row, "created_at").value_or(QDateTime::fromSecsSinceEpoch(0).toLocalTime()),
        .referenceId = optionalText(row, "reference_id"),
        .customer = customer == row.end() ? std::nullopt : CustomerSnapshot::fromJson(*customer),
        .number = optionalText(row, "number"),
        .total = amountOf(row, "total_cents"),
        .igv = amountOf(row, "igv_cents"),
        .taxable = amountOf(row, "taxable_cents"),
        .igvRate = optionalText(row, "igv_rate"),
        .issueDate = timeOf(row, "issue_date"),
        .hash = optionalText(row, "hash"),
        .qrText = optionalText(row, "qr_text"),
        .message = optionalText(row, "message"),
        .replacedBy = optionalText(row, "replaced_by"),
        .voidMode = voidMode ? FiscalVoidMode::fromCode(*voidMode) : std::nullopt,
        .voidState = optionalText(row, "void_state"),
        .voidMessage = optionalText(row, "void_message"),
        .isTest = env != row.end() && env->is_string() && env->get<std::string>() == "pruebas",
    });
}

} // namespace tepali
