#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/median.h"
#include "bench/scale.h"
#include "bench/worst.h"

namespace tepali::bench {

/// The table a benchmark program prints after Google Benchmark's own: a line a figure, the median and
/// the worst of the iterations where it timed them one by one, and the target. With
/// TEPALI_BENCH_FIGURES naming a file, the figures also go there one a line (tab-separated: work,
/// median, worst, unit; first a line "sized" when the program's data follow the benchmarks' scale),
/// so that `scripts/bench --scale` can set two runs side by side.
class Figures {
public:
    explicit Figures(std::string title)
        : m_title(std::move(title)) {}

    /// A figure timed iteration by iteration: its median beside its worst.
    Figures& times(std::string work, const std::vector<double>& values, std::string target = {},
                   std::string unit = "ms") {
        m_lines.push_back(
            {std::move(work), median(values), worst(values), true, std::move(unit), std::move(target)});
        return *this;
    }

    /// A single figure: a mean over Google Benchmark's iterations, a ratio, a size.
    Figures& value(std::string work, double figure, std::string unit, std::string target = {}) {
        m_lines.push_back({std::move(work), figure, 0.0, false, std::move(unit), std::move(target)});
        return *this;
    }

    void print() const {
        std::printf("\n%s\n", m_title.c_str());
        std::printf("  %-62s %13s %13s   %s\n", "work", "median", "worst", "target");
        for (const Line& line : m_lines) {
            const std::string worstText = line.timed ? shown(line.worst, line.unit) : std::string();
            std::printf("  %-62s %13s %13s   %s\n", line.work.c_str(), shown(line.median, line.unit).c_str(),
                        worstText.c_str(), line.target.c_str());
        }
        write();
    }

private:
    struct Line {
        std::string work;
        double median;
        double worst;
        bool timed;
        std::string unit;
        std::string target;
    };

    /// Enough digits for a figure of any size to show its first three.
    static std::string number(double figure) {
        char text[32];
        const char* format = figure >= 100 ? "%.1f" : figure >= 1 ? "%.2f" : figure >= 0.01 ? "%.3f" : "%.5f";
        std::snprintf(text, sizeof text, format, figure);
        return text;
    }

    static std::string shown(double figure, const std::string& unit) {
        return unit.empty() ? number(figure) : number(figure) + " " + unit;
    }

    void write() const {
        const char* path = std::getenv("TEPALI_BENCH_FIGURES");
        if (path == nullptr || *path == '\0') {
            return;
        }
        std::FILE* file = std::fopen(path, "w");
        if (file == nullptr) {
            return;
        }
        if (scaleWasRead()) {
            std::fprintf(file, "sized\n");
        }
        for (const Line& line : m_lines) {
            std::fprintf(file, "%s\t%.6g\t%s\t%s\n", line.work.c_str(), line.median,
                         line.timed ? number(line.worst).c_str() : "", line.unit.c_str());
        }
        std::fclose(file);
    }

    std::string m_title;
    std::vector<Line> m_lines;
};

} // namespace tepali::bench
