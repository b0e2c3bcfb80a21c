#pragma once

#include <optional>

#include <QString>

#include "tepali_ui/nav/destinations.h"

namespace tepali {

/// The model's one-time signals that the home shell reads: two counters with their texts and the
/// counter that asks for the sale destination.
struct HomeSignals {
    int kitchenNoticeCount = 0;
    std::optional<QString> kitchenNotice;
    int printProblemCount = 0;
    std::optional<QString> printProblem;
    int goHomeCount = 0;
};

/// The counters the home shell last saw.
struct HomeSeen {
    int kitchen = 0;
    int print = 0;
    int goHome = 0;

    bool operator==(const HomeSeen&) const = default;
};

/// What one change notification asks of the home shell.
struct HomeNoticeStep {
    HomeSeen seen;
    /// The texts to show as one floating message, the kitchen line first.
    std::optional<QString> message;
    /// Whether the kitchen notice and the print problem were consumed: the model's texts go.
    bool clearKitchenNotice = false;
    bool clearPrintProblem = false;
    /// Show the sale destination.
    bool goHome = false;
};

/// The counters as they stand: what a home shell shown now has already seen.
HomeSeen seenNow(const HomeSignals& now);

/// Compares the model's signals with what was seen on `shown`: a changed counter acts once, a counter
/// without text shows nothing, and the sale destination is shown only when another one is.
HomeNoticeStep takeHomeNotices(const HomeSeen& seen, const HomeSignals& now, TepaliDestination shown);

} // namespace tepali
