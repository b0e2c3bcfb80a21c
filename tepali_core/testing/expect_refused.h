#pragma once

#include <functional>

#include <QString>

#include <gtest/gtest.h>

namespace tepali {

/// Runs `change` and expects it to raise `Error` carrying exactly `message`.
template <typename Error> void expectRefused(const std::function<void()>& change, const QString& message) {
    try {
        change();
        ADD_FAILURE() << "not refused: " << message.toStdString();
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), message);
    }
}

/// The same with the message as UTF-8 text.
template <typename Error> void expectRefused(const std::function<void()>& change, const char* message) {
    expectRefused<Error>(change, QString::fromUtf8(message));
}

} // namespace tepali
