/*
 * Notes each call before choosing the answer, so calls that fail or hang are recorded too. The
 * last of `answerWith`, `failWith` and `stall` decides for all later calls; until one is used,
 * calls succeed with an empty `QVariant`.
 */
#include "tepali_data/printing/testing/recording_method_channel.h"

#include <utility>

#include <QPromise>
#include <QFuture>

namespace tepali::test {

QFuture<QVariant> RecordingMethodChannel::invokeMethod(const QString& method, const QVariant& arguments) {
    m_calls.append({method, arguments});
    switch (m_mode) {
    case Mode::answer:
        return QtFuture::makeReadyFuture(m_value);
    case Mode::fail:
        return QtFuture::makeExceptionalFuture<QVariant>(NativeChannelError(m_code));
    case Mode::stall:
        break;
    }
    // Kept unfinished for the channel's life, like a bridge that hangs.
    auto& promise = m_unanswered.emplace_back(std::make_unique<QPromise<QVariant>>());
    // Destroying an unfinished `QPromise` cancels its future, so a local promise would end the
    // wait instead of leaving it open.
    promise->start();
    return promise->future();
}

void RecordingMethodChannel::answerWith(QVariant value) {
    m_mode = Mode::answer;
    m_value = std::move(value);
}

void RecordingMethodChannel::failWith(QString code) {
    m_mode = Mode::fail;
    m_code = std::move(code);
}

void RecordingMethodChannel::stall() {
    m_mode = Mode::stall;
}

} // namespace tepali::test
