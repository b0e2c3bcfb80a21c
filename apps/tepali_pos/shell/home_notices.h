#pragma once

#include <optional>

#include <QString>

#include "tepali_ui/nav/destinations.h"

namespace tepali {

/// What the home shell does at the end of one model step.
struct HomeNoticeStep {
    /// The texts to show as one floating message, the kitchen line first.
    std::optional<QString> message;
    /// Show the sale destination.
    bool goHome = false;
};

/// The model's one-time events that the home shell heard during one model step, acted on together
/// when the step's change notification comes: a ready order and a print problem of one step make one
/// message, and the sale destination comes forward only from another destination.
class HomeNotices {
public:
    /// Of several notices of one kind in a step, the last one shows.
    void kitchenNotice(const QString& text);
    void printProblem(const QString& text);
    void goHomeAsked();

    /// What the step heard asks of the home shell while `shown` is on screen; it is then forgotten,
    /// so each event acts once.
    HomeNoticeStep take(TepaliDestination shown);

private:
    std::optional<QString> m_kitchen;
    std::optional<QString> m_print;
    bool m_goHome = false;
};

} // namespace tepali
