#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "tepali_ui/widgets/application_watch.h"

/// Counts the paint events that reach any widget while it lives, so that a benchmark timing the
/// screen's own repaint can tell that the repaint happened inside the time it took.
class PaintCount {
public:
    PaintCount() {
        m_paints.filterEvents([this](QObject*, QEvent* event) {
            m_painted += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        });
    }

    int painted() const { return m_painted; }

private:
    int m_painted = 0;
    tepali::ApplicationWatch m_paints;
};

/// Lets the events and timers that are due run, round after round, until a round finds none: a
/// change's queued work often queues more (a list filled again lays out on a zero timer, then asks
/// for its repaint), which one pass of the event loop would leave for after the time was taken.
inline void settle() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QApplication::sendPostedEvents();
    for (int round = 0; round < 100 && dispatcher->processEvents(QEventLoop::AllEvents); ++round) {
        QApplication::sendPostedEvents();
    }
}

/// One timed iteration of a screen benchmark that times what the screen does for a change and no
/// more: runs `change` and lets the events, the timers and the repaint it queued run, and records the
/// time, in milliseconds, in `times`. The screen repaints only what the change dirtied (a changed
/// row, a list that filled again), as it does in use; a whole repaint forced on top would count, for a
/// screen that paints one row, the rest of the window as well (`wholeRepaintTime` times that apart). With
/// `mustPaint`, a change that painted nothing stops the program: its time would leave the repaint out.
template <typename Change>
void timeToOwnRepaint(benchmark::State& state, std::vector<double>& times, bool mustPaint, Change&& change) {
    const PaintCount paints;
    const auto start = std::chrono::steady_clock::now();
    change();
    settle();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (mustPaint && paints.painted() == 0) {
        std::fprintf(stderr, "the change painted nothing: its time would not include the repaint\n");
        std::exit(1);
    }
    state.SetIterationTime(took.count());
    times.push_back(took.count() * 1e3);
}

/// The time of a whole repaint of `widget`, in milliseconds, for a figure printed beside the change's
/// own: what a change costs when something else makes the whole screen paint again.
inline double wholeRepaintTime(QWidget& widget) {
    const auto start = std::chrono::steady_clock::now();
    widget.repaint();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() * 1e3;
}
