#pragma once

#include <optional>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace tepali {
class PosData;
}

namespace tepali::test {

/// What the model's one-time signals carried, in the order they came: the events a screen listening
/// since this recorder was made would have heard.
class OneTimeEvents {
public:
    explicit OneTimeEvents(PosData& model);
    OneTimeEvents(const OneTimeEvents&) = delete;
    OneTimeEvents& operator=(const OneTimeEvents&) = delete;

    QStringList kitchenNotices;
    QStringList printProblems;
    QStringList deliveryNotices;
    int goHomeAsks = 0;
    /// The notice of each replacement of the ticket under edit.
    QList<std::optional<QString>> ticketReplacements;

private:
    /// Destroyed first, so that no signal reaches the lists once they are gone.
    QObject m_listening;
};

} // namespace tepali::test
