/*
 * Builds the errors, handing the finished sentence to the base and keeping details beside it.
 */
#include "tepali_core/base/errors.h"

#include <utility>

namespace tepali {

// what() returns a pointer into the UTF-8 copy, so the copy must live as long as the error.
TepaliError::TepaliError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8()) {}

InvalidArgumentError::InvalidArgumentError(QString message, QString argumentName, QString value)
    : TepaliError(std::move(message))
    , m_argumentName(std::move(argumentName))
    , m_value(std::move(value)) {}

FormatError::FormatError(QString message, QString source)
    : TepaliError(std::move(message))
    , m_source(std::move(source)) {}

// The base is built first, so the name is copied into the sentence before it is moved away.
ProductNotSellableException::ProductNotSellableException(QString productName)
    : TepaliError(productName + QStringLiteral(" está agotado o inactivo"))
    , m_productName(std::move(productName)) {}

QrTooLongException::QrTooLongException(qsizetype byteCount)
    : TepaliError(QStringLiteral("El texto es muy largo para un código QR (%1 bytes)").arg(byteCount))
    , m_byteCount(byteCount) {}

} // namespace tepali
