/*
 * Turns the backend's JSON answer into an OpsPage. The answer itself and a present, non-null
 * "rows" must have the right shape, or a JsonTypeError ends the reading; the other fields fall
 * back to a default instead.
 */
#include "tepali_data/sync/ops_page.h"

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"

namespace tepali {

namespace {

QString textOrEmpty(const Json& object, const char* key) {
    const auto value = object.find(key);
    return value == object.end() || value->is_null() ? QString() : textOf(*value);
}

QList<PulledRow> rowsFrom(const Json& answer) {
    QList<PulledRow> rows;
    const auto list = answer.find("rows");
    if (list == answer.end() || list->is_null()) {
        return rows;
    }
    if (!list->is_array()) {
        throw JsonTypeError(QStringLiteral("«rows» de sync_pull_ops no es una lista"));
    }
    for (const Json& element : *list) {
        // Skipped elements leave no trace, so the result can be shorter than the list: three
        // elements, one of them with a null "row", give two rows.
        if (!element.is_object()) {
            continue;
        }
        const auto row = element.find("row");
        if (row == element.end() || !row->is_object()) {
            continue;
        }
        rows << PulledRow{textOrEmpty(element, "entity"), *row};
    }
    return rows;
}

} // namespace

OpsPage OpsPage::fromJson(const Json& answer) {
    if (!answer.is_object()) {
        throw JsonTypeError(QStringLiteral("La respuesta de sync_pull_ops no es un objeto JSON"));
    }
    OpsPage page;
    page.watermark = textOrEmpty(answer, "watermark");
    page.rows = rowsFrom(answer);
    // Only the JSON boolean true counts; a missing value, 1 or the text "true" reads as false.
    page.more = answer.value("more", Json()) == Json(true);
    page.lastSeq = lenientWhole(answer, "last_seq").value_or(0);
    const auto config = answer.find("config");
    // A missing "config" is passed on as null and gives nullopt, while an empty object gives a
    // present but empty set of sequences.
    page.configSeqs = configSeqsFrom(config == answer.end() ? Json() : *config);
    return page;
}

std::optional<ConfigSequences> OpsPage::configSeqsFrom(const Json& config) {
    if (!config.is_object()) {
        return std::nullopt;
    }
    ConfigSequences seqs;
    for (auto entry = config.begin(); entry != config.end(); ++entry) {
        if (const std::optional<qint64> seq = truncatedNumber(entry.value())) {
            seqs.insert(QString::fromStdString(entry.key()), *seq);
        }
    }
    return seqs;
}

} // namespace tepali
