/*
 * Keeps a UTF-8 copy of the error code, so the pointer `what()` returns lives as long as the
 * exception, and answers calls without a native side with an already failed future.
 */
#include "tepali_data/printing/native_method_channel.h"

#include <utility>

#include <QFuture>

namespace tepali {

NativeChannelError::NativeChannelError(QString code)
    : m_code(std::move(code))
    , m_utf8(m_code.toUtf8()) {}

QFuture<QVariant> MissingMethodChannel::invokeMethod(const QString&, const QVariant&) {
    return QtFuture::makeExceptionalFuture<QVariant>(MissingNativeImplementation());
}

} // namespace tepali
