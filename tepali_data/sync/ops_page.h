#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "tepali_core/base/json.h"
#include "tepali_data/mirror/sync_puller.h"
#include "tepali_data/operations/pulled_rows.h"

namespace tepali {

/// One page of the operations pull, read leniently from the backend's answer.
struct OpsPage {
    /// Where the next pull starts; the empty text when the answer has none.
    QString watermark;
    /// The operation rows, in the order of the answer.
    QList<PulledRow> rows;
    /// Whether more rows follow this page.
    bool more = false;
    /// Where the next page of the same pull starts.
    qint64 lastSeq = 0;
    /// The latest change sequence per configuration table, when the page announced them.
    std::optional<ConfigSequences> configSeqs;

    /// Reads a "sync_pull_ops" answer. A "rows" that is neither absent, null nor a list is a type
    /// error; list elements that are not objects, or whose "row" is not an object, are skipped.
    /// Everything else falls back as documented on each field.
    static OpsPage fromJson(const Json& answer);
    /// The sequences of a "config" object: keys as texts, numbers cut to whole numbers, other values
    /// skipped; no value when it is not an object.
    static std::optional<ConfigSequences> configSeqsFrom(const Json& config);
};

} // namespace tepali
