#pragma once

#include <exception>

#include <QString>

namespace tepali {

/// What a log line may say about a failure: the Spanish sentence of our own errors, the kind of a
/// JSON error (its text can quote the input it choked on), or the text of any other error.
QString failureReason(const std::exception& error);

} // namespace tepali
