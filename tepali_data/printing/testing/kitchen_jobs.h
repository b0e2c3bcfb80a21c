#pragma once

#include <QDateTime>
#include <QString>

#include "tepali_data/printing/print_job.h"

namespace tepali::test {

/// A kitchen comanda job with one line, numbered `orderNumber`, for the printer `printerId`.
PrintJob kitchenJob(const QString& id, const std::optional<QString>& printerId, const QDateTime& createdAt,
                    const QString& orderNumber);

} // namespace tepali::test
