#pragma once

#include <exception>

#include <QString>

namespace tepali {

/// The texts of an upload's and of a sync's failure, as the sync section shows them.
QString describeUploadError(const std::exception& error);
QString describeSyncError(const std::exception& error);

} // namespace tepali
