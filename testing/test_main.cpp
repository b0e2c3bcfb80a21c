#include <QCoreApplication>

#include <gmock/gmock.h>

#include "testing/test_environment.h"

int main(int argc, char** argv) {
    tepali::TestEnvironment environment;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
