/*
 * Merges three socket signals into `changed`, setting the failure flag before announcing an error
 * so that listeners already see it; the flag is never cleared.
 */
#include "tepali_data/printing/socket_watch.h"

namespace tepali {

SocketWatch::SocketWatch(QAbstractSocket& socket) {
    connect(&socket, &QAbstractSocket::stateChanged, this, &SocketWatch::changed);
    connect(&socket, &QAbstractSocket::bytesWritten, this, &SocketWatch::changed);
    connect(&socket, &QAbstractSocket::errorOccurred, this, [this] {
        m_failed = true;
        emit changed();
    });
}

} // namespace tepali
