#pragma once

#include <optional>

#include <QByteArrayView>

#include "tepali_core/base/json.h"

namespace tepali {

/// A backend answer as read by `parseAnswerJson`.
struct AnswerJson {
    Json value;
    /// Rows left out because they nest deeper than `kMaxJsonDepth`.
    int droppedRows = 0;
};

/// Reads a backend answer with the nesting limit applied to each of its rows rather than to the
/// whole text, so that one faulty row cannot make every later read of the same page fail. A row is
/// an element of the outermost list on its path (a page's rows, an inbox's orders); one that nests
/// deeper than `kMaxJsonDepth` is left out of its list and counted, and nothing deeper than the
/// limit is ever built. No value for text that is not JSON, or that nests too deep outside any list.
std::optional<AnswerJson> parseAnswerJson(QByteArrayView utf8);

} // namespace tepali
