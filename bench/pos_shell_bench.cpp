// Times the application shell: the cold start of the program (spawned offscreen with
// --quit-when-ready, so it ends right after the PIN screen's first paint; the median of 20 runs,
// target under 0.5 s), and the home shell at 1280 x 800 answering a change notification to the end
// of its handling, the work it queued and the repaint it caused: once when the change shows nothing
// (target under 2 ms) and once when it shows a floating message (target under 16 ms, one frame). A
// whole repaint of the home is printed beside them.

#include <chrono>
#include <vector>

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <benchmark/benchmark.h>

#include "apps/tepali_pos/startup/pos_entry.h"
#include "apps/tepali_pos/shell/pos_home.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/common/pos_message.h"
#include "bench/figures.h"
#include "bench/recording_reporter.h"
#include "bench/repaint_timing.h"
#include "tepali_data/testing/await_task.h"

namespace {

using namespace tepali;
using tepali::test::awaitTask;
using Clock = std::chrono::steady_clock;

std::vector<double> startTimes;
std::vector<double> quietTimes;
std::vector<double> messageTimes;
std::vector<double> wholeRepaintTimes;

void coldStart(benchmark::State& state) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(environment);
        const auto start = Clock::now();
        program.start(QStringLiteral(TEPALI_POS_PROGRAM), {QStringLiteral("--quit-when-ready")});
        const bool finished = program.waitForFinished(15'000);
        const std::chrono::duration<double> took = Clock::now() - start;
        if (!finished || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
            state.SkipWithError("tepali_pos --quit-when-ready did not end with 0");
            return;
        }
        state.SetIterationTime(took.count());
        startTimes.push_back(took.count());
    }
}
BENCHMARK(coldStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

/// The home shell of Delia over the demonstration, shown at 1280 x 800.
struct ShownHome {
    PosData data{std::make_unique<DemoBackend>()};
    PosHome home;

    ShownHome()
        : home(data, *awaitTask(data.verifyPin(QStringLiteral("8052"))), [] {}) {
        home.resize(1280, 800);
        home.show();
        settle();
    }
};

void quietChange(benchmark::State& state) {
    ShownHome shown;
    for (auto _ : state) {
        timeToOwnRepaint(state, quietTimes, false, [&shown] { shown.data.notifyChanged(); });
        wholeRepaintTimes.push_back(wholeRepaintTime(shown.home));
    }
}
BENCHMARK(quietChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

// The model cannot be made to raise a notice from outside yet, so the change is followed by the
// message the home would show for it.
void messageChange(benchmark::State& state) {
    ShownHome shown;
    for (auto _ : state) {
        timeToOwnRepaint(state, messageTimes, true, [&shown] {
            shown.data.notifyChanged();
            showPosMessage(&shown.home, QStringLiteral("Pedido A-12 · Mesa 4: listo en cocina"));
        });
    }
}
BENCHMARK(messageChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepareApplication(app);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    tepali::bench::Figures("Application shell")
        .times("cold start to the PIN screen's first paint", startTimes, "under 0.5 s", "s")
        .times("home at 1280 x 800: a change showing nothing", quietTimes, "under 2 ms")
        .times("home at 1280 x 800: the whole home repainted, for comparison", wholeRepaintTimes)
        .times("home at 1280 x 800: a change showing a message", messageTimes, "under 16 ms")
        .print();
    return 0;
}
