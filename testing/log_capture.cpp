#include "testing/log_capture.h"

#include <QMutex>
#include <QMutexLocker>

namespace tepali::test {

namespace {

// A message handler is a plain function: what it keeps lives here. Workers of a thread pool log too.
QMutex guard;
QStringList kept;
QtMessageHandler passOn = nullptr;

void keep(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category != nullptr && QByteArray(context.category).startsWith("tepali.")) {
        const QMutexLocker locked(&guard);
        kept << QString::fromUtf8(context.category) + QStringLiteral(": ") + message;
        return;
    }
    if (passOn != nullptr) {
        passOn(type, context, message);
    }
}

} // namespace

LogCapture::LogCapture() {
    {
        const QMutexLocker locked(&guard);
        kept.clear();
    }
    m_previous = qInstallMessageHandler(keep);
    passOn = m_previous;
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(m_previous);
    passOn = nullptr;
}

QStringList LogCapture::lines() const {
    const QMutexLocker locked(&guard);
    return kept;
}

} // namespace tepali::test
