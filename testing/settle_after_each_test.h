#pragma once

#include <gtest/gtest.h>

namespace tepali::test {

/// Lets the work a test leaves parked end before the next test starts: coroutines woken by a zero
/// timer when their owner went, network replies of a test server that closed, objects deleted
/// later. One test then never sees another's leftovers, and the leak checker sees only memory
/// that nothing would ever free.
class SettleAfterEachTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo& test) override;
};

} // namespace tepali::test
