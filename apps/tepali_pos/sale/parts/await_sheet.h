#pragma once

#include <functional>
#include <optional>

#include <QPointer>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "tepali_data/async/signal_wait.h"

namespace tepali {

/// Opens an adaptive sheet whose content `make` builds, waits until it closes and answers what
/// `outcome` reads from the content then; none when the sheet or its content went meanwhile.
template <typename Content, typename Result>
QCoro::Task<std::optional<Result>> awaitSheet(QWidget* context, std::function<Content*(AdaptiveSheet*)> make,
                                              std::function<std::optional<Result>(const Content&)> outcome,
                                              AdaptiveSheetOptions options) {
    QPointer<Content> content;
    AdaptiveSheet* sheet = openAdaptiveSheet(
        context,
        [&content, &make](AdaptiveSheet* host) {
            content = make(host);
            return content.data();
        },
        options);
    QPointer<AdaptiveSheet> alive(sheet);
    auto finished = signalOf(sheet, &QDialog::finished);
    co_await std::move(finished);
    if (!alive) {
        co_return std::nullopt;
    }
    std::optional<Result> result = content != nullptr ? outcome(*content) : std::nullopt;
    alive->deleteLater();
    co_return result;
}

} // namespace tepali
