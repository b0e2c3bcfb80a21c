#pragma once

#include <functional>

namespace tepali::test {

/// Runs `work` on a thread whose stack is 1 MB, the main thread's default on Windows, and waits for
/// it: input that would exhaust the stack of the shipped program fails here too.
void runOnSmallStack(const std::function<void()>& work);

} // namespace tepali::test
