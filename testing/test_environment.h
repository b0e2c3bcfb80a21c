#pragma once

#include <QTemporaryDir>

namespace tepali {

/// Every test program runs offscreen, in Lima's time zone (this machine runs in UTC, where a
/// local/UTC mix-up would pass silently) and with a private runtime folder, which lives as long as
/// this value.
class TestEnvironment {
public:
    TestEnvironment();

private:
    QTemporaryDir m_runtimeDir;
};

} // namespace tepali
