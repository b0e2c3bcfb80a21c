#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace tepali {

/// Tells the platform's accessibility services that `region` has something to say out of turn.
using AlertAnnouncer = std::function<void(QWidget* region)>;

/// Every live region speaks through this variable, so that one assignment changes it for the whole
/// application (a test program listens here: the headless platform has no accessibility services).
extern AlertAnnouncer announceAlert;

/// The default: an alert event for `region` to the platform's accessibility services.
void platformAlert(QWidget* region);

/// Screen readers hear a banner over every page only when told: each banner the layer shows is
/// followed here, and announced when what it says differs from what was last announced (a banner
/// rebuilt with the same words stays quiet; one that went and came back speaks again).
class LiveRegion {
public:
    /// `region` is the banner shown now, or none.
    void follow(QWidget* region);

private:
    QString m_said;
};

} // namespace tepali
