/*
 * Turns the JSON answer to a push into a set of accepted ids and a map of refusal messages. The
 * first part of the wrong shape throws, so no half-read result reaches the caller.
 */
#include "tepali_data/sync/push_result.h"

#include "tepali_core/base/errors.h"

namespace tepali {

PushResult PushResult::fromJson(const Json& answer) {
    if (!answer.is_object()) {
        throw JsonTypeError(QStringLiteral("La respuesta de sync_push no es un objeto JSON"));
    }
    PushResult result;
    const auto accepted = answer.find("accepted");
    if (accepted != answer.end() && !accepted->is_null()) {
        if (!accepted->is_array()) {
            throw JsonTypeError(QStringLiteral("«accepted» de sync_push no es una lista"));
        }
        for (const Json& id : *accepted) {
            if (!id.is_string()) {
                throw JsonTypeError(QStringLiteral("«accepted» de sync_push no es una lista de textos"));
            }
            result.accepted.insert(id.get<QString>());
        }
    }
    // The two collections are not compared, so an id named in both parts of the answer ends up in
    // both.
    const auto rejected = answer.find("rejected");
    if (rejected != answer.end() && !rejected->is_null()) {
        if (!rejected->is_object()) {
            throw JsonTypeError(QStringLiteral("«rejected» de sync_push no es un objeto"));
        }
        for (auto entry = rejected->begin(); entry != rejected->end(); ++entry) {
            // Unlike the accepted ids, a message need not be a text: the number 42 is kept as
            // "42".
            result.rejected.insert(QString::fromStdString(entry.key()), textOf(entry.value()));
        }
    }
    return result;
}

} // namespace tepali
