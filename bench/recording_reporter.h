#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// Keeps the mean time of each benchmark so that a program can print its comparisons after the table.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // Plain text: the tables are read in logs as often as on a terminal.
    RecordingReporter()
        : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /// The mean real time of the named benchmark in its own time unit; 0 when it did not run.
    double time(const std::string& name) const {
        const auto found = m_times.find(name);
        return found == m_times.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> m_times;
};

/// Runs the benchmarks that the command line selects, reporting to `reporter`; false when the
/// command line holds an argument that Google Benchmark does not know.
inline bool runBenchmarks(int argc, char** argv, RecordingReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return false;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}
