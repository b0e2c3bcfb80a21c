/*
 * Swaps Qt's process-wide message handler for one that stores messages in a shared list, and puts
 * the earlier handler back on destruction. The handler is a plain function that can't carry an
 * object, so the list is static and outlives each instance.
 */
#include "testing/captured_warnings.h"

#include <utility>

#include <QList>
#include <QMutex>
#include <QMutexLocker>

namespace tepali::test {

namespace {

struct Captured {
    // Guards the lines, since Qt calls the handler on whichever thread logs.
    QMutex mutex;
    QList<std::pair<QString, QString>> lines;
    QtMessageHandler previous = nullptr;
};

Captured& captured() {
    static Captured instance;
    return instance;
}

void capture(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    Captured& state = captured();
    // Everything above info is kept, critical messages included.
    if (type == QtDebugMsg || type == QtInfoMsg) {
        if (state.previous) {
            state.previous(type, context, message);
        }
        return;
    }
    const QMutexLocker lock(&state.mutex);
    state.lines.append({QString::fromUtf8(context.category), message});
}

} // namespace

CapturedWarnings::CapturedWarnings() {
    Captured& state = captured();
    {
        const QMutexLocker lock(&state.mutex);
        // Drops what an earlier instance left behind.
        state.lines.clear();
    }
    m_previous = qInstallMessageHandler(capture);
    state.previous = m_previous;
}

CapturedWarnings::~CapturedWarnings() {
    qInstallMessageHandler(m_previous);
}

QStringList CapturedWarnings::in(const QString& category) const {
    Captured& state = captured();
    const QMutexLocker lock(&state.mutex);
    QStringList found;
    for (const auto& [name, message] : state.lines) {
        // The category must match exactly; reading removes nothing.
        if (name == category) {
            found << message;
        }
    }
    return found;
}

} // namespace tepali::test
