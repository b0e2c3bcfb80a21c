#pragma once

#include <QList>
#include <QWidget>

#include "apps/tepali_pos/checkout/parts/shown_part.h"

namespace tepali {

/// Brings `rows` to `count` rows, keeping those it has: takes away the last ones beyond it, and
/// makes the missing ones with `make(index)`, which answers a new row already placed in its layout.
/// A row taken away leaves its parent at once, so that no one finds it by its key, and is released
/// later, so that it may be taken away from inside one of its own signals.
template <typename Row, typename Make> void keepRows(QList<Row*>& rows, qsizetype count, Make&& make) {
    while (rows.size() > count) {
        Row* gone = rows.takeLast();
        showPart(gone, false);
        gone->setParent(nullptr);
        gone->deleteLater();
    }
    while (rows.size() < count) {
        Row* row = make(rows.size());
        row->show();
        rows.append(row);
    }
}

} // namespace tepali
