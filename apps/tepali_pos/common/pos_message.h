#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QMargins>
#include <QString>

class QWidget;

namespace tepali {

/// The button of a floating message.
struct PosMessageAction {
    QString label;
    std::function<void()> onPressed;
};

/// How long a floating message stays.
struct PosMessageDurations {
    std::chrono::milliseconds plain{4000};
    std::chrono::milliseconds withAction{8000};
};

/// Shows a short floating message at the bottom of `context`'s window (keyed "mensaje-flotante",
/// its button "mensaje-flotante-accion"), hiding at once the one shown there now. It goes away
/// when its time is over, also when it has an action.
void showPosMessage(QWidget* context, const QString& text,
                    std::optional<PosMessageAction> action = std::nullopt,
                    PosMessageDurations durations = {});

/// The floating message's distance from the window's edges: clear of the ticket column on a wide
/// window and of the bottom navigation bar on a narrow one.
QMargins posMessageMargins(int windowWidth);

} // namespace tepali
