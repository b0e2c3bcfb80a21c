/*
 * Replaces the application's link opener for the whole test program and keeps the addresses asked
 * for. The list is shared by all tests and is not emptied here between them.
 */
#include "apps/tepali_pos/testing/link_recorder.h"

#include <gtest/gtest.h>

#include "apps/tepali_pos/common/external_link.h"

namespace tepali {

namespace {

QCoro::Task<bool> recordLink(QUrl address) {
    openedLinks().append(address);
    co_return false;
}

class LinkRecorderEnvironment : public ::testing::Environment {
public:
    void SetUp() override { openExternalLink = recordLink; }
};

// Registered during static initialization, before the tests run; GoogleTest owns and deletes the
// environment.
const auto* const kInstalled = ::testing::AddGlobalTestEnvironment(new LinkRecorderEnvironment);

} // namespace

QList<QUrl>& openedLinks() {
    static QList<QUrl> links;
    return links;
}

} // namespace tepali
