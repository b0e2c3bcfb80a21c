/*
 * Turns a backend row into an ElectronicDocument and answers what may be done with it. fromRow
 * refuses a row without its three ids, then reads the codes, times and amounts through the local
 * helpers, replacing most unusable values by a default or by no value. The predicates and the void
 * label are computed from the stored fields on each call, so they can't drift from the status.
 * Titles, SUNAT types and the need for action come from the enum tables in the header.
 */
#include "tepali_core/invoicing/einvoice.h"

#include <utility>

#include "tepali_core/base/json_fields.h"
#include "tepali_core/base/time_text.h"

namespace tepali {
namespace {

// A code must be text when it is there; null counts as absent.
constexpr JsonRecord kDocument{"un documento electrónico", JsonErrorKind::format, "Falta «%1» en %2",
                               JsonErrorKind::type, "Un documento electrónico trae «%1» que no es texto"};

// Throws JsonTypeError for a number, boolean or object. A text that names no known code passes
// here and is dealt with in fromRow.
std::optional<QString> codeText(const Json& row, std::string_view key) {
    return JsonFields(row, kDocument).optionalText(key);
}

// A time text; any other value is read as its JSON text, which never parses.
std::optional<QDateTime> timeOf(const Json& row, std::string_view key) {
    const auto it = row.find(key);
    if (it == row.end()) {
        return std::nullopt;
    }
    return parseIsoTime(textOf(*it));
}

// The backend may give the issue date as the calendar day alone ("2026-03-06"): it stands for that
// day where the sale was made, so it is read as the day's local midnight, never as UTC midnight (the
// evening before in Lima).
std::optional<QDateTime> issueDateOf(const Json& row) {
    // A complete time keeps its own instant; the day alone is tried when that fails.
    if (auto time = timeOf(row, "issue_date")) {
        return time;
    }
    const auto it = row.find("issue_date");
    const auto day = it == row.end() ? std::nullopt : parseIsoDate(textOf(*it));
    // QDateTime built from a date and a time uses the local zone. "2026-02-30" is no day and gives
    // no value.
    return day ? std::optional<QDateTime>(QDateTime(*day, QTime(0, 0))) : std::nullopt;
}

// Whole numbers as they are, other numbers truncated, texts only when they hold a whole number.
std::optional<Money> amountOf(const Json& row, std::string_view key) {
    const auto it = row.find(key);
    if (it == row.end()) {
        return std::nullopt;
    }
    // The text "1800" gives 1800 cents, but "125.5" gives no value, although the number 125.9 is
    // cut to 125 below.
    if (it->is_string()) {
        bool ok = false;
        const qint64 cents = it->get<QString>().trimmed().toLongLong(&ok);
        return ok ? std::optional<Money>(Money(cents)) : std::nullopt;
    }
    // Truncation goes towards zero, so -3.7 gives -3. A boolean or a number too large, such as
    // 1e300, gives no value.
    const auto cents = lenientWhole(row, key);
    return cents ? std::optional<Money>(Money(*cents)) : std::nullopt;
}

} // namespace

QString printedTitleOf(ElectronicDocumentKind kind) {
    return QString::fromUtf8(entryOf(kind).printedTitle);
}

QString sunatTypeOf(ElectronicDocumentKind kind) {
    return QString::fromUtf8(entryOf(kind).sunatType);
}

bool needsAction(ElectronicDocumentStatus status) {
    return entryOf(status).needsAction;
}

ElectronicDocument::ElectronicDocument(Fields fields)
    : m(std::move(fields)) {}

bool ElectronicDocument::isRegistered() const {
    using Status = ElectronicDocumentStatus;
    const Status status = m.status;
    // The test lists the excluded statuses, so a status added to the enum counts as registered
    // once numbered unless it is named here. A rejected document with a number is registered.
    return m.number && status != Status::pending && status != Status::blocked && status != Status::invalid &&
           status != Status::cancelled;
}

// A voided document stays printable, as it was registered and neither rejected nor in error.
bool ElectronicDocument::isPrintable() const {
    return isRegistered() && m.status != ElectronicDocumentStatus::rejected &&
           m.status != ElectronicDocumentStatus::error;
}

std::optional<QString> ElectronicDocument::voidLabel() const {
    const QString state = m.voidState.value_or(QString());
    // A missing mode is not a withdrawal, so "waiting" and "done" then take the credit note
    // wording.
    const bool withdrawal = m.voidMode == FiscalVoidMode::withdrawal;
    if (state == u"waiting") {
        return withdrawal ? QStringLiteral("Baja pendiente (espera la aceptación de SUNAT)")
                          : QStringLiteral("Nota de crédito pendiente (espera la aceptación de SUNAT)");
    }
    if (state == u"sent") {
        return QStringLiteral("Baja enviada a SUNAT");
    }
    if (state == u"done") {
        return withdrawal ? QStringLiteral("Dado de baja") : QStringLiteral("Anulado con nota de crédito");
    }
    if (state == u"error") {
        const QString failed = QStringLiteral("La anulación no se completó");
        return m.voidMessage ? failed + QStringLiteral(": ") + *m.voidMessage : failed;
    }
    // Reached by a missing state and by a text that is none of the four above.
    return std::nullopt;
}

std::optional<ElectronicDocument> ElectronicDocument::fromRow(const Json& row) {
    if (!row.is_object()) {
        return std::nullopt;
    }
    auto id = exactText(row, "id");
    auto receiptId = exactText(row, "receipt_id");
    auto ticketId = exactText(row, "ticket_id");
    // Checked before the codes are read: a row without its ids gives no value even if its "kind"
    // has a wrong type that would otherwise throw.
    if (!id || !receiptId || !ticketId) {
        return std::nullopt;
    }
    const auto kind = codeText(row, "kind");
    const auto status = codeText(row, "status");
    const auto voidMode = codeText(row, "void_mode");
    const auto customer = row.find("customer");
    const auto env = row.find("env");
    // The designated initialisers must follow the order in which Fields declares its members. An
    // unknown status becomes pending, which isRegistered excludes, so such a document can't be
    // printed even with a number. A missing creation time becomes the epoch, which sorts before
    // later documents of the sale.
    return ElectronicDocument(Fields{
        .id = std::move(*id),
        .receiptId = std::move(*receiptId),
        .ticketId = std::move(*ticketId),
        .kind = tryFromCode<ElectronicDocumentKind>(kind.value_or(QString()))
                    .value_or(ElectronicDocumentKind::boleta),
        .status = tryFromCode<ElectronicDocumentStatus>(status.value_or(QString()))
                      .value_or(ElectronicDocumentStatus::pending),
        .createdAt = timeOf(row, "created_at").value_or(QDateTime::fromSecsSinceEpoch(0).toLocalTime()),
        .referenceId = optionalText(row, "reference_id"),
        .customer = customer == row.end() ? std::nullopt : CustomerSnapshot::fromJson(*customer),
        .number = optionalText(row, "number"),
        .total = amountOf(row, "total_cents"),
        .igv = amountOf(row, "igv_cents"),
        .taxable = amountOf(row, "taxable_cents"),
        .igvRate = optionalText(row, "igv_rate"),
        .issueDate = issueDateOf(row),
        .hash = optionalText(row, "hash"),
        .qrText = optionalText(row, "qr_text"),
        .message = optionalText(row, "message"),
        .replacedBy = optionalText(row, "replaced_by"),
        .voidMode = voidMode ? tryFromCode<FiscalVoidMode>(*voidMode) : std::nullopt,
        .voidState = optionalText(row, "void_state"),
        .voidMessage = optionalText(row, "void_message"),
        .isTest = env != row.end() && env->is_string() && env->get<std::string>() == "pruebas",
    });
}

} // namespace tepali
