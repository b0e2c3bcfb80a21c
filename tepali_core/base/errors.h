#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

namespace tepali {

/// Base of every error the system raises: one complete Spanish sentence that screens show unchanged.
/// Derives from QException so that an error thrown on a QtConcurrent worker reaches the awaiting
/// coroutine with its own type and message.
class TepaliError : public QException {
public:
    explicit TepaliError(QString message);

    /// The sentence to show the user.
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

    void raise() const override { throw *this; }
    TepaliError* clone() const override { return new TepaliError(*this); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Each kind re-declares raise() and clone() so that QtConcurrent rethrows the exact type.
#define TEPALI_ERROR_KIND(Type)                                                                              \
    void raise() const override {                                                                            \
        throw *this;                                                                                         \
    }                                                                                                        \
    Type* clone() const override {                                                                           \
        return new Type(*this);                                                                              \
    }

/// A bad value given to an operation; names the argument and carries the offending value as text.
class InvalidArgumentError : public TepaliError {
public:
    InvalidArgumentError(QString message, QString argumentName = {}, QString value = {});
    const QString& argumentName() const { return m_argumentName; }
    const QString& value() const { return m_value; }
    TEPALI_ERROR_KIND(InvalidArgumentError)

private:
    QString m_argumentName;
    QString m_value;
};

/// The current state forbids the operation; also a backend refusal or a lost session.
class StateError : public TepaliError {
public:
    using TepaliError::TepaliError;
    TEPALI_ERROR_KIND(StateError)
};

/// A malformed stored or received row or text; carries the text that failed to read, when there is one.
class FormatError : public TepaliError {
public:
    explicit FormatError(QString message, QString source = {});
    const QString& source() const { return m_source; }
    TEPALI_ERROR_KIND(FormatError)

private:
    QString m_source;
};

/// A JSON value of the wrong type where a reader requires a given type.
class JsonTypeError : public TepaliError {
public:
    using TepaliError::TepaliError;
    TEPALI_ERROR_KIND(JsonTypeError)
};

class UnsupportedError : public TepaliError {
public:
    using TepaliError::TepaliError;
    TEPALI_ERROR_KIND(UnsupportedError)
};

class TimeoutError : public TepaliError {
public:
    using TepaliError::TepaliError;
    TEPALI_ERROR_KIND(TimeoutError)
};

class PaymentException : public TepaliError {
public:
    using TepaliError::TepaliError;
    TEPALI_ERROR_KIND(PaymentException)
};

/// A chosen set of options breaks a modifier's rules.
class ModifierSelectionException : public TepaliError {
public:
    using TepaliError::TepaliError;
    TEPALI_ERROR_KIND(ModifierSelectionException)
};

/// A sold-out or inactive product was added; the message is the name followed by " está agotado o inactivo".
class ProductNotSellableException : public TepaliError {
public:
    explicit ProductNotSellableException(QString productName);
    const QString& productName() const { return m_productName; }
    TEPALI_ERROR_KIND(ProductNotSellableException)

private:
    QString m_productName;
};

class DeviceLinkException : public TepaliError {
public:
    using TepaliError::TepaliError;
    TEPALI_ERROR_KIND(DeviceLinkException)
};

class PrinterException : public TepaliError {
public:
    using TepaliError::TepaliError;
    TEPALI_ERROR_KIND(PrinterException)
};

/// The backend refused a printer report; carries the backend's message.
class PrinterReportRejected : public TepaliError {
public:
    using TepaliError::TepaliError;
    TEPALI_ERROR_KIND(PrinterReportRejected)
};

/// A refusal or failure of a point-of-sale model operation; screens show its message unchanged.
class PosActionException : public TepaliError {
public:
    using TepaliError::TepaliError;
    TEPALI_ERROR_KIND(PosActionException)
};

/// The cash was already open when a worker asked to open it; screens treat the cash as open.
class CashAlreadyOpenException : public PosActionException {
public:
    using PosActionException::PosActionException;
    TEPALI_ERROR_KIND(CashAlreadyOpenException)
};

/// A link order that another device or worker moved on before this one could act on it.
class DeliveryMovedException : public PosActionException {
public:
    using PosActionException::PosActionException;
    TEPALI_ERROR_KIND(DeliveryMovedException)
};

/// A payment alert that another ticket already holds.
class PaymentAlertTakenException : public PosActionException {
public:
    using PosActionException::PosActionException;
    TEPALI_ERROR_KIND(PaymentAlertTakenException)
};

/// A text longer than the largest QR code the printouts use (213 UTF-8 bytes); carries its length.
class QrTooLongException : public TepaliError {
public:
    explicit QrTooLongException(qsizetype byteCount);
    qsizetype byteCount() const { return m_byteCount; }
    TEPALI_ERROR_KIND(QrTooLongException)

private:
    qsizetype m_byteCount;
};

} // namespace tepali
