#include "tepali_core/base/errors.h"

#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

namespace tepali {
namespace {

// A worker's error must reach the waiting caller with its kind and sentence unchanged; otherwise
// QtConcurrent would wrap it and screens would lose the Spanish message.
TEST(ErrorsTest, ErrorThrownOnWorkerKeepsItsTypeAndMessage) {
    QFuture<int> future = QtConcurrent::run([]() -> int {
        throw InvalidArgumentError(QStringLiteral("Debe ser mayor que cero"), QStringLiteral("parts"),
                                   QStringLiteral("0"));
    });
    try {
        future.waitForFinished();
        FAIL() << "no error reached the caller";
    } catch (const InvalidArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Debe ser mayor que cero"));
        EXPECT_EQ(error.argumentName(), QStringLiteral("parts"));
    }
}

TEST(ErrorsTest, WhatCarriesTheSentenceInUtf8) {
    const ProductNotSellableException error(QStringLiteral("Ají de gallina"));
    EXPECT_EQ(error.message(), QStringLiteral("Ají de gallina está agotado o inactivo"));
    EXPECT_STREQ(error.what(), "Ají de gallina está agotado o inactivo");
}

} // namespace
} // namespace tepali
