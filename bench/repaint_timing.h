#pragma once

#include <chrono>
#include <vector>

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

/// One timed iteration of a screen benchmark: runs `change`, repaints `widget` at once and records
/// the time from the change to the repainted widget, in milliseconds, in `times`; then lets the
/// queued work of the change run, untimed.
template <typename Change>
void timeToRepaint(benchmark::State& state, QWidget& widget, std::vector<double>& times, Change&& change) {
    const auto start = std::chrono::steady_clock::now();
    change();
    widget.repaint();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    times.push_back(took.count() * 1e3);
    QApplication::processEvents();
}

/// One timed iteration of a screen benchmark that counts the work the change queued: runs `change`,
/// lets the events and timers it posted run, repaints `widget` and records the time from the change
/// to the repainted widget, in milliseconds, in `times`.
template <typename Change>
void timeToSettledRepaint(benchmark::State& state, QWidget& widget, std::vector<double>& times,
                          Change&& change) {
    const auto start = std::chrono::steady_clock::now();
    change();
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    widget.repaint();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    times.push_back(took.count() * 1e3);
}
