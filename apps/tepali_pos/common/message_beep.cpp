/*
 * Plays a Windows sound through a function resolved at run time, so the program needs no link to
 * user32 and still builds on other systems.
 */
#include "apps/tepali_pos/common/message_beep.h"

#include <QLibrary>

#include "tepali_core/base/errors.h"

namespace tepali {

namespace {

using MessageBeepFunction = int (*)(quint32);

MessageBeepFunction lookUpMessageBeep() {
#ifdef Q_OS_WIN
    return reinterpret_cast<MessageBeepFunction>(QLibrary::resolve(QStringLiteral("user32"), "MessageBeep"));
#else
    return nullptr;
#endif
}

} // namespace

bool messageBeep(quint32 kind) {
    // A failed lookup is kept too: later calls throw without searching again.
    static const MessageBeepFunction function = lookUpMessageBeep();
    if (function == nullptr) {
        throw UnsupportedError(
            QStringLiteral("Los avisos sonoros de Windows no están disponibles en este equipo"));
    }
    return function(kind) != 0;
}

} // namespace tepali
