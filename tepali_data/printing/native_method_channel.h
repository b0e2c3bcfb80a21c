#pragma once

#include <QException>
#include <QFuture>
#include <QString>
#include <QVariant>

namespace tepali {

/// A named channel to code of the platform outside this program (the Android side of the app):
/// method calls with arguments, answered later with a value or an error.
class NativeMethodChannel {
public:
    virtual ~NativeMethodChannel() = default;

    /// Calls `method` with `arguments`. The answer is the native side's value, or fails with
    /// `NativeChannelError` (the native side's error code) or `MissingNativeImplementation` (no
    /// native side on this platform).
    virtual QFuture<QVariant> invokeMethod(const QString& method, const QVariant& arguments = {}) = 0;
};

/// An error answered by the native side, identified by its code.
class NativeChannelError : public QException {
public:
    explicit NativeChannelError(QString code);
    const QString& code() const { return m_code; }
    const char* what() const noexcept override { return m_utf8.constData(); }
    void raise() const override { throw *this; }
    NativeChannelError* clone() const override { return new NativeChannelError(*this); }

private:
    QString m_code;
    QByteArray m_utf8;
};

/// The platform has no native side for the channel.
class MissingNativeImplementation : public QException {
public:
    const char* what() const noexcept override { return "no native implementation"; }
    void raise() const override { throw *this; }
    MissingNativeImplementation* clone() const override { return new MissingNativeImplementation(*this); }
};

/// The channel of a platform without native side: every call fails with `MissingNativeImplementation`.
class MissingMethodChannel final : public NativeMethodChannel {
public:
    QFuture<QVariant> invokeMethod(const QString& method, const QVariant& arguments = {}) override;
};

} // namespace tepali
