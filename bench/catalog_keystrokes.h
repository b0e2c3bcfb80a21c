#pragma once

#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "bench/repaint_timing.h"

/// Opens the search of the shown sale `catalog` and times one keystroke an iteration to the repaint,
/// with the work it queued, the text growing from "p" to "plato-01" and starting again, into `times`;
/// a whole repaint of the catalogue after each goes into `wholeTimes`, for comparison.
inline void timeSearchKeystrokes(benchmark::State& state, QWidget& catalog, std::vector<double>& times,
                                 std::vector<double>& wholeTimes) {
    catalog.findChild<QAbstractButton*>(QStringLiteral("buscar-producto"))->click();
    settle();
    auto* field = catalog.findChild<QLineEdit*>(QStringLiteral("buscar-venta"));
    const QStringList typed{QStringLiteral("p"),       QStringLiteral("pl"),    QStringLiteral("pla"),
                            QStringLiteral("plat"),    QStringLiteral("plato"), QStringLiteral("plato-0"),
                            QStringLiteral("plato-01")};
    qsizetype next = 0;
    for (auto _ : state) {
        const QString text = typed[next % typed.size()];
        ++next;
        timeToOwnRepaint(state, times, true, [field, &text] { field->setText(text); });
        wholeTimes.push_back(wholeRepaintTime(catalog));
    }
}
