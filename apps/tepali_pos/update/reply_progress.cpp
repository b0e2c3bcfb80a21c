/*
 * Passes five signals of a reply on as moved(). The flags are set before moved() is emitted, so
 * whoever wakes on it already sees the new step.
 */
#include "apps/tepali_pos/update/reply_progress.h"

namespace tepali {

ReplyProgress::ReplyProgress(QNetworkReply* reply) {
    connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] {
        m_connecting = true;
        Q_EMIT moved();
    });
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        m_sent = true;
        Q_EMIT moved();
    });
    // These three set no flag: the reader asks the reply itself what changed.
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyProgress::moved);
    connect(reply, &QNetworkReply::readyRead, this, &ReplyProgress::moved);
    connect(reply, &QNetworkReply::finished, this, &ReplyProgress::moved);
}

} // namespace tepali
