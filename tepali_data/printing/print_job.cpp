/*
 * Converts a kitchen print job to and from the JSON kept in the queue, and derives its display
 * name and its failed copy. A job is not changed in place: `failed` returns a new one for the
 * caller to store. Reading is strict about the id, order and creation time and lenient about the
 * rest.
 */
#include "tepali_data/printing/print_job.h"

#include <limits>
#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"
#include "tepali_core/base/time_text.h"

namespace tepali {

namespace {

constexpr JsonRecord kStoredJob{"un registro guardado en el equipo"};

} // namespace

PrintJob::PrintJob(Fields fields)
    : m(std::move(fields)) {}

// A void returns first, so it carries no reprint mark even when the flag is set.
QString PrintJob::description() const {
    if (m.kind == KitchenPrintKind::voided) {
        return QStringLiteral("anulación ") + m.order.orderNumber();
    }
    return QStringLiteral("comanda ") + m.order.orderNumber() +
           (m.reprint ? QStringLiteral(" (reimpresión)") : QString());
}

// The job itself stays as it was: one with 1 attempt yields a copy with 2, and the new error
// replaces the previous one.
PrintJob PrintJob::failed(const QString& error) const {
    Fields fields = m;
    fields.attempts += 1;
    fields.lastError = error;
    return PrintJob(std::move(fields));
}

Json PrintJob::toJson() const {
    Json json = Json::object();
    json["id"] = m.id;
    json["kind"] = codeOf(m.kind);
    json["order"] = m.order.toJson();
    json["created_at"] = isoUtcText(m.createdAt);
    Json itemIds = Json::array();
    for (const auto& itemId : m.itemIds) {
        itemIds.push_back(itemId);
    }
    json["item_ids"] = std::move(itemIds);
    json["printer_id"] = textOrNull(m.printerId);
    json["attempts"] = m.attempts;
    json["last_error"] = textOrNull(m.lastError);
    // Written only when true; `fromJson` reads a missing key as false, so both forms round-trip.
    if (m.reprint) {
        json["reprint"] = true;
    }
    return json;
}

PrintJob PrintJob::fromJson(const Json& json) {
    const JsonFields job(json, kStoredJob);
    Fields fields;
    fields.id = textOf(job.required("id"));
    fields.order = KitchenOrder::fromJson(job.required("order"));
    const QString createdAt = textOf(job.required("created_at"));
    const auto time = parseIsoTime(createdAt);
    if (!time) {
        throw FormatError(QStringLiteral("Fecha inválida en un trabajo de impresión: ") + createdAt,
                          createdAt);
    }
    fields.createdAt = *time;
    fields.kind = fromCode<KitchenPrintKind>(exactText(json, "kind").value_or(QString()));
    // A missing or non-array value leaves the list empty instead of rejecting the job.
    if (const auto itemIds = json.find("item_ids"); itemIds != json.end() && itemIds->is_array()) {
        for (const auto& itemId : *itemIds) {
            fields.itemIds.append(textOf(itemId));
        }
    }
    fields.printerId = exactText(json, "printer_id");
    fields.lastError = exactText(json, "last_error");
    // A missing count starts at 0, and the range given ends at the largest `int`, so the
    // conversion cannot overflow.
    fields.attempts = int(lenientWhole(json, "attempts", {0, std::numeric_limits<int>::max()}).value_or(0));
    const auto reprint = json.find("reprint");
    // The type is checked before `get<bool>()`, which would throw on another type; a 1 or "true"
    // therefore reads as false.
    fields.reprint = reprint != json.end() && reprint->is_boolean() && reprint->get<bool>();
    return PrintJob(std::move(fields));
}

} // namespace tepali
