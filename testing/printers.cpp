#include "testing/printers.h"

#include <iomanip>

namespace {

/// Bytes as a C string literal: printable ASCII as it is, anything else escaped, so a stray control
/// character or a wrong code page shows where it sits.
void printEscaped(const QByteArray& bytes, std::ostream* out) {
    *out << '"';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            *out << '\\' << c;
        } else if (c == '\n') {
            *out << "\\n";
        } else if (byte >= 0x20 && byte < 0x7f) {
            *out << c;
        } else {
            *out << "\\x" << std::hex << std::setw(2) << std::setfill('0') << int(byte) << std::dec;
        }
    }
    *out << '"';
}

} // namespace

void PrintTo(const QString& text, std::ostream* out) {
    // UTF-8 as it is: Spanish texts read as they are shown; only control characters are escaped.
    *out << '"';
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            *out << '\\' << char(c.unicode());
        } else if (c == u'\n') {
            *out << "\\n";
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            *out << "\\u" << std::hex << std::setw(4) << std::setfill('0') << int(c.unicode()) << std::dec;
        } else {
            *out << QString(c).toStdString();
        }
    }
    *out << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out) {
    printEscaped(bytes, out);
}

void PrintTo(const QDateTime& time, std::ostream* out) {
    *out << (time.isValid() ? time.toString(Qt::ISODateWithMs).toStdString() : std::string("(invalid time)"));
}

namespace tepali {

void PrintTo(const Money& money, std::ostream* out) {
    *out << money.format().toStdString() << " (" << money.cents() << " céntimos)";
}

} // namespace tepali

NLOHMANN_JSON_NAMESPACE_BEGIN

void PrintTo(const tepali::Json& value, std::ostream* out) {
    *out << value.dump();
}

NLOHMANN_JSON_NAMESPACE_END
