// Times a wrong PIN typed on a linked device's PIN screen whose staff is 10 workers with bcrypt
// hashes of cost 10 (the model checks all of them on its background threads): the longest pause of
// the event loop while the check runs (target under 16 ms, one frame) and the time from the fourth
// digit to the repainted "PIN incorrecto" line, the work the answer queued included. The device is
// the test business on loopback.
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include "apps/tepali_pos/data/signin/pin_sign_in.h"
#include "apps/tepali_pos/startup/pos_entry.h"
#include "apps/tepali_pos/data/testing/linked_pos.h"
#include "apps/tepali_pos/signin/pin_screen.h"
#include "bench/figures.h"
#include "bench/pause_watch.h"
#include "bench/recording_reporter.h"
#include "bench/repaint_timing.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/bcrypt_hash.h"

namespace {

using namespace tepali;
using tepali::bench::PauseWatch;
using tepali::test::awaitTask;
using tepali::test::LinkedBusiness;
using tepali::test::LinkedPos;

constexpr int kWorkers = 10;
constexpr int kCost = 10;

std::vector<double> messageTimes;
std::vector<double> longestPauses;

/// The business's staff: its administrator and nine more, all hashed at the production cost.
void tenWorkers(LinkedBusiness& business) {
    for (int w = 0; w < kWorkers; ++w) {
        business.putRow(QStringLiteral("workers"),
                        Json{
                            {"id", w == 0 ? QStringLiteral("rosa") : QStringLiteral("mozo-%1").arg(w)},
                            {"name", w == 0 ? QStringLiteral("Rosa") : QStringLiteral("Mozo %1").arg(w)},
                            {"role_id", "admin"},
                            {"pin_hash", test::bcryptHash(QString::number(1000 + w), kCost)},
                            {"active", true},
                        });
    }
}

void wrongPinOnLinkedScreen(benchmark::State& state) {
    LinkedBusiness business;
    tenWorkers(business);
    LinkedPos device(business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A"));
    PosData& model = device.start();
    awaitTask(model.refresh());
    if (!device.backend().configuration().hasStaff() || device.backend().configPull().configError()) {
        state.SkipWithError("the staff did not arrive");
        return;
    }
    PauseWatch watch;
    for (auto _ : state) {
        // Untimed (the iteration's time is the one set below): a fresh screen without the message
        // of the run before.
        PinScreen screen(model, [&state](const PosWorker&) { state.SkipWithError("a wrong PIN signed in"); });
        screen.resize(1280, 800);
        screen.show();
        QApplication::processEvents();
        auto* message = screen.findChild<QLabel*>(QStringLiteral("pin-error"));
        auto* zero = screen.findChild<QPushButton*>(QStringLiteral("pin-tecla-0"));
        zero->click();
        zero->click();
        zero->click();

        watch.begin();
        timeToOwnRepaint(state, messageTimes, true, [zero, message] {
            zero->click();
            while (!message->text().startsWith(QStringLiteral("PIN incorrecto"))) {
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
        });
        longestPauses.push_back(watch.end());

        // Five failures would lock the pad.
        model.signIn().registerPinSuccess();
        screen.close();
        QApplication::processEvents();
    }
}
BENCHMARK(wrongPinOnLinkedScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepareApplication(app);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    tepali::bench::Figures("Wrong PIN on a linked PIN screen, " + std::to_string(kWorkers) +
                           " workers (bcrypt cost " + std::to_string(kCost) + ")")
        .times("longest event-loop pause of a run", longestPauses, "under 16 ms")
        .times("fourth digit to \"PIN incorrecto\" repainted", messageTimes)
        .print();
    return 0;
}
