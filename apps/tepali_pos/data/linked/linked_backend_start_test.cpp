#include "apps/tepali_pos/data/linked/linked_backend.h"

#include <exception>
#include <utility>

#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/testing/linked_pos.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/database/transaction.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using test::awaitTask;
using test::LinkedBusiness;
using test::LinkedPos;

/// Waits for `task` and notes its end and its error, whatever becomes of the model that runs it.
QCoro::Task<> noteEnd(QCoro::Task<> task, bool& ended, std::exception_ptr& failure) {
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    ended = true;
}

// Start-up took each of its reads of the file into the model, also into a model already destroyed.
// Each round lets the start take one more turn on the file before the model goes; the sanitizer build
// catches a write into the freed model.
TEST(LinkedBackendStartTest, AModelDestroyedWhileItStartsIsLeftAlone) {
    LinkedBusiness business;
    LinkedPos device(business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A"));
    PosData& first = device.start();
    awaitTask(first.refresh());
    awaitTask(first.tickets().saveToTable(device.ticketOn(QStringLiteral("t-1"), LinkedBusiness::tableOne),
                                          LinkedPos::admin()));
    for (int turns = 0;; ++turns) {
        ASSERT_LT(turns, 200) << "the start never ended";
        bool ended = false;
        std::exception_ptr failure;
        auto starting = device.build().start();
        auto watched = noteEnd(std::move(starting), ended, failure);
        for (int turn = 0; turn < turns && !ended; ++turn) {
            auto nothing = [](Transaction&) {};
            awaitTask(device.database->transaction(std::move(nothing)));
        }
        const bool whole = ended;
        device.stop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 10000)) << "after " << turns << " turns";
        EXPECT_FALSE(failure) << "after " << turns << " turns";
        if (whole) {
            break;
        }
    }
}

} // namespace
} // namespace tepali
