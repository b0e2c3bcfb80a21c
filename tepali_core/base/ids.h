#pragma once

#include <memory>
#include <mutex>

#include <QString>

#include "tepali_core/base/clock.h"

namespace tepali {

/// Makes time-ordered UUID version 7 texts: 48 bits of milliseconds since the Unix epoch, a 12-bit
/// counter for ids of the same millisecond, then random bits. Ids of one generator are strictly
/// increasing in text order, also when the clock steps back. Safe to call from any thread.
class UuidV7Generator {
public:
    explicit UuidV7Generator(std::shared_ptr<const Clock> clock = Clock::system());

    /// The next id, lower-case hexadecimal grouped 8-4-4-4-12.
    QString next();

    /// The one generator of the process, on the system clock; created on first use.
    static UuidV7Generator& shared();

private:
    std::shared_ptr<const Clock> m_clock;
    std::mutex m_mutex;
    qint64 m_lastMillis = -1;
    int m_counter = 0;
};

/// The next id of the process-wide generator: every new record gets one.
QString newUuidV7();

/// A UUID version 5 named by `purpose` and `id`, lower-case hexadecimal grouped 8-4-4-4-12: every
/// copy that derives a record from the same one names it alike, so that two copies carrying one
/// change make one record, not two.
QString derivedUuid(const QString& id, const QString& purpose);

} // namespace tepali
