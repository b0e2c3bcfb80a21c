#pragma once

#include <chrono>
#include <optional>

#include <QUrl>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/json.h"

namespace tepali {

/// How long each step of reading the version list may take.
struct VersionsFetchLimits {
    /// Until the connection to the server is made.
    std::chrono::milliseconds connect{std::chrono::seconds(10)};
    /// Until the request is on its way (the host looked up and the connection made).
    std::chrono::milliseconds open{std::chrono::seconds(15)};
    /// From the request sent until the answer's head.
    std::chrono::milliseconds head{std::chrono::seconds(15)};
    /// Between two pieces of the body.
    std::chrono::milliseconds chunk{std::chrono::seconds(15)};
};

/// The most bytes the version list may have.
constexpr qint64 kVersionsMaxBytes = 65'536;

/// Reads the maker's version list at `address` (asked with "cache-control: no-cache") and answers
/// its decoded JSON; none for an answer other than 200 or longer than 65,536 bytes (announced or
/// read). A step over its limit, a lost connection or a body that is not JSON fail. The request is
/// aborted on every way out.
QCoro::Task<std::optional<Json>> fetchAppVersions(QUrl address, VersionsFetchLimits limits = {});

} // namespace tepali
