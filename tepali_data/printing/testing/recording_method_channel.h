#pragma once

#include <memory>
#include <vector>

#include <QList>
#include <QPromise>

#include "tepali_data/printing/native_method_channel.h"

namespace tepali::test {

/// A native side that records every call and answers as told: a value, an error code, or never.
class RecordingMethodChannel final : public NativeMethodChannel {
public:
    struct Call {
        QString method;
        QVariant arguments;
    };

    QFuture<QVariant> invokeMethod(const QString& method, const QVariant& arguments = {}) override;

    void answerWith(QVariant value);
    void failWith(QString code);
    void stall();

    const QList<Call>& calls() const { return m_calls; }

private:
    enum class Mode { answer, fail, stall };
    Mode m_mode = Mode::answer;
    QVariant m_value;
    QString m_code;
    QList<Call> m_calls;
    std::vector<std::unique_ptr<QPromise<QVariant>>> m_unanswered;
};

} // namespace tepali::test
