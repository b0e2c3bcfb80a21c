#pragma once

#include <QAbstractSocket>
#include <QObject>

namespace tepali {

/// One signal for every change of a socket a send waits on (state, bytes written, error), and
/// whether an error was reported.
class SocketWatch : public QObject {
    Q_OBJECT
public:
    explicit SocketWatch(QAbstractSocket& socket);

    bool failed() const { return m_failed; }

signals:
    void changed();

private:
    bool m_failed = false;
};

} // namespace tepali
