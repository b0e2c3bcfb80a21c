// Times the operations push and pull against the test backend on loopback: pushing 5,000 queued
// operations (one full run of 50 batches) and pulling 25,000 operations of another device (one full
// run of 50 pages) into a new device's encrypted database; prints operations per second for each, and
// the longest pause of the event loop during each (target under 16 ms, one frame).

#include <cstdio>
#include <memory>
#include <vector>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "bench/figures.h"
#include "bench/pause_watch.h"
#include "bench/recording_reporter.h"
#include "tepali_core/base/time_text.h"
#include "tepali_data/sync/testing/fake_sync_server.h"
#include "tepali_data/sync/testing/sync_device.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/fake_backend.h"

namespace {

using namespace tepali;
using tepali::bench::PauseWatch;
using tepali::test::awaitTask;

// The labels printed in main spell out these two totals and their calls, 5,000 in 50 batches of
// 100 and 25,000 in 50 pages of 500, so change them together.
constexpr int kPushed = 5'000;
constexpr int kPulled = 25'000;
const QString kBusiness = QStringLiteral("b1");

// Each iteration adds its longest pause here, and main reads both lists after the benchmarks have
// run.
std::vector<double> pushPauses;
std::vector<double> pullPauses;

void pushFiveThousand(benchmark::State& state) {
    test::FakeBackend server;
    test::FakeSyncServer sync(server);
    test::SyncDevice device(server, sync, kBusiness, QStringLiteral("caja-1"));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The device outlives the iteration, so each round queues under its own prefix, r1 to r3,
        // while the clock is stopped.
        device.queueTickets(kPushed, QStringLiteral("r%1").arg(++round));
        server.clearRequests();
        PauseWatch watch;
        state.ResumeTiming();
        // The watch spans just the push, so that a pause made by queueing the tickets is not
        // counted against it.
        watch.begin();
        awaitTask(device.engine->pushAll());
        pushPauses.push_back(watch.end());
        state.PauseTiming();
        // The rate assumes that all 5,000 operations left, so a push that leaves some queued is
        // reported as an error.
        if (awaitTask(device.outbox->pendingCount()) != 0) {
            state.SkipWithError("operations were left waiting");
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPushed);
}
// Real time counts the waits on the network, which CPU time would miss. UseRealTime and
// Iterations(3) also shape the name that printRate looks up, so change them there too.
BENCHMARK(pushFiveThousand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void pullTwentyFiveThousand(benchmark::State& state) {
    test::FakeBackend server;
    test::FakeSyncServer sync(server);
    const QString at = isoUtcText(QDateTime(QDate(2026, 12, 14), QTime(15, 0), Qt::UTC));
    // The server is filled once, before the loop, so filling is not timed and each iteration pulls
    // the same operations, mv-1 to mv-25000.
    for (int number = 1; number <= kPulled; ++number) {
        sync.append(kBusiness, QStringLiteral("caja-1"), QStringLiteral("cash_movements"),
                    Json{
                        {"id", QStringLiteral("mv-%1").arg(number)},
                        {"business_id", kBusiness},
                        {"cash_session_id", "s1"},
                        {"kind", "in"},
                        {"amount_cents", number},
                        {"reason", "Sencillo"},
                        {"worker_id", "w1"},
                        {"created_at", at},
                    });
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs a new device, as one that had already pulled would have nothing
        // left to fetch.
        auto device = std::make_unique<test::SyncDevice>(server, sync, kBusiness, QStringLiteral("caja-2"));
        PauseWatch watch;
        state.ResumeTiming();
        watch.begin();
        const OpsPullReport report = awaitTask(device->puller->pullAll());
        pullPauses.push_back(watch.end());
        state.PauseTiming();
        if (report.applied != kPulled) {
            state.SkipWithError("not every operation was applied");
        }
        // The device is destroyed while timing is paused, so that its teardown stays out of the
        // result.
        device.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPulled);
}
BENCHMARK(pullTwentyFiveThousand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Divides the operations of one iteration by its time: 5,000 in 2,000 ms print as 2,500
// operations/s. A time of zero prints a rate of 0 instead of dividing by it.
void printRate(const RecordingReporter& reporter, const char* work, const char* name, int operations) {
    const double milliseconds = reporter.time(std::string(name) + "/iterations:3/real_time");
    std::printf("  %-48s %10.0f ms %12.0f operations/s\n", work, milliseconds,
                milliseconds > 0 ? operations * 1000.0 / milliseconds : 0.0);
}

} // namespace

int main(int argc, char** argv) {
    // Qt's event loop needs the application object, so it is created before any benchmark runs.
    QCoreApplication app(argc, argv);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    std::printf("\nOperations push and pull over loopback HTTP\n");
    printRate(reporter, "push 5,000 queued operations (50 calls)", "pushFiveThousand", kPushed);
    printRate(reporter, "pull 25,000 operations (50 pages)", "pullTwentyFiveThousand", kPulled);
    tepali::bench::Figures("Event loop during the push and the pull")
        .times("longest pause of the push", pushPauses, "under 16 ms")
        .times("longest pause of the pull", pullPauses, "under 16 ms")
        .print();
    return 0;
}
