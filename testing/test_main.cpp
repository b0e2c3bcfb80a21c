/*
 * Sets up the environment, the application and the listener, in that order, then runs the tests.
 */
#include <QCoreApplication>

#include <gmock/gmock.h>

#include "testing/settle_after_each_test.h"
#include "testing/test_environment.h"

int main(int argc, char** argv) {
    // Declared first, so its folder outlives app.
    tepali::TestEnvironment environment;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new tepali::test::SettleAfterEachTest);
    return RUN_ALL_TESTS();
}
