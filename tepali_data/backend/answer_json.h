#pragma once

#include <optional>

#include <QByteArrayView>
#include <QList>

#include "tepali_core/base/json.h"

namespace tepali {

/// A backend answer as read by `parseAnswerJson`.
struct AnswerJson {
    Json value;
    /// The rows left out because they nest deeper than `kMaxJsonDepth`, in the order of the answer,
    /// each as the plain values at its own top (an object of its texts, numbers, flags and nulls,
    /// such as its "id" and "sync_seq"; empty for a row that is not an object): what a reader needs
    /// to move past a row it cannot read.
    QList<Json> leftOut;
};

/// The rows of a table read, as the backend answered them.
struct SelectedRows {
    /// The rows that could be read, each a JSON object, in the order of the answer.
    QList<Json> rows;
    /// The rows left out of the answer (`AnswerJson::leftOut`).
    QList<Json> leftOut;

    /// How many rows the backend sent, those left out included.
    qsizetype sent() const { return rows.size() + leftOut.size(); }
};

/// Reads a backend answer with the nesting limit applied to each of its rows rather than to the
/// whole text, so that one faulty row cannot make every later read of the same page fail. A row is
/// an element of the outermost list on its path (a page's rows, an inbox's orders); one that nests
/// deeper than `kMaxJsonDepth` is left out of its list and counted, and nothing deeper than the
/// limit is ever built. No value for text that is not JSON, or that nests too deep outside any list.
std::optional<AnswerJson> parseAnswerJson(QByteArrayView utf8);

} // namespace tepali
