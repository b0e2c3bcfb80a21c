// Times one keystroke in the receipts screen's search over 500 kept sales of earlier cash sessions
// (ten sessions of 50), from the changed text to the repainted screen at 1280 x 800, the work the
// keystroke queued and the repaint it caused included (target under 16 ms, one frame, for every
// keystroke); a whole repaint of the screen over the results is printed beside it.

#include <vector>

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/receipts/receipts_screen.h"
#include "apps/tepali_pos/startup/pos_entry.h"
#include "bench/kept_receipts.h"
#include "bench/figures.h"
#include "bench/recording_reporter.h"
#include "bench/repaint_timing.h"
#include "tepali_data/testing/await_task.h"

namespace {

using namespace tepali;
using tepali::test::awaitTask;

std::vector<double> keystrokeTimes;
std::vector<double> wholeRepaintTimes;

void searchKeystroke(benchmark::State& state) {
    PosData data{std::make_unique<bench::KeptSalesBackend>()};
    ReceiptsScreen screen(data, *awaitTask(data.verifyPin(QStringLiteral("9416"))));
    bench::showEarlierSales(screen, data);
    settle();
    auto* field = screen.findChild<QLineEdit*>(QStringLiteral("buscar-recibo"));
    // A person typing a receipt number and then an amount, one keystroke at a time; the next round's
    // "p" after the amount brings all 500 back.
    const QStringList typed{
        QStringLiteral("p"),          QStringLiteral("p0"),       QStringLiteral("p01"),
        QStringLiteral("p01-"),       QStringLiteral("p01-0001"), QStringLiteral("p01-00012"),
        QStringLiteral("p01-000123"), QStringLiteral("s/ 2"),     QStringLiteral("s/ 25")};
    qsizetype next = 0;
    for (auto _ : state) {
        const QString text = typed[next % typed.size()];
        ++next;
        timeToOwnRepaint(state, keystrokeTimes, true, [field, &text] { field->setText(text); });
        wholeRepaintTimes.push_back(wholeRepaintTime(screen));
    }
}
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(90);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepareApplication(app);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    tepali::bench::Figures("Receipts search (500 kept earlier sales)")
        .times("at 1280 x 800: a search keystroke to the repaint", keystrokeTimes, "under 16 ms")
        .times("the whole screen repainted over the results, for comparison", wholeRepaintTimes)
        .print();
    return 0;
}
