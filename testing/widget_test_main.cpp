#include <QApplication>

#include <gmock/gmock.h>

#include "testing/settle_after_each_test.h"
#include "testing/test_environment.h"

// Widget tests need a QApplication where the other test programs have a QCoreApplication.
int main(int argc, char** argv) {
    tepali::TestEnvironment environment;
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new tepali::test::SettleAfterEachTest);
    return RUN_ALL_TESTS();
}
