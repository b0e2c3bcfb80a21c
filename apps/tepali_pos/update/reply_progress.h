#pragma once

#include <QNetworkReply>
#include <QObject>

namespace tepali {

/// Turns every signal of a reply into one "something happened" and remembers how far the request
/// got, so that a reader can wait for the next step with the limit of the step it is in.
class ReplyProgress : public QObject {
    Q_OBJECT
public:
    explicit ReplyProgress(QNetworkReply* reply);

    /// The connection to the server is being made.
    bool connecting() const { return m_connecting; }
    /// The request went out.
    bool sent() const { return m_sent; }

Q_SIGNALS:
    void moved();

private:
    bool m_connecting = false;
    bool m_sent = false;
};

} // namespace tepali
