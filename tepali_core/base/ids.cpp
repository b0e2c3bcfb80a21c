#include "tepali_core/base/ids.h"

#include <array>
#include <utility>

#include <QUuid>

#include <openssl/rand.h>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

template <std::size_t N> std::array<unsigned char, N> secureRandomBytes() {
    std::array<unsigned char, N> bytes{};
    if (RAND_bytes(bytes.data(), int(bytes.size())) != 1) {
        throw StateError(QStringLiteral("El equipo no pudo generar números aleatorios seguros"));
    }
    return bytes;
}

/// A counter start in [0, 2048): the top bit stays clear so that at least 2048 ids fit in a millisecond.
int randomCounterStart() {
    const auto bytes = secureRandomBytes<2>();
    return ((bytes[0] << 8) | bytes[1]) & 0x7FF;
}

} // namespace

UuidV7Generator::UuidV7Generator(std::shared_ptr<const Clock> clock)
    : m_clock(std::move(clock)) {}

UuidV7Generator& UuidV7Generator::shared() {
    static UuidV7Generator generator;
    return generator;
}

QString UuidV7Generator::next() {
    const qint64 nowMillis = m_clock->now().toMSecsSinceEpoch();
    const auto random = secureRandomBytes<8>();

    qint64 millis = 0;
    int counter = 0;
    {
        const std::lock_guard lock(m_mutex);
        if (m_lastMillis < nowMillis) {
            m_counter = randomCounterStart();
            m_lastMillis = nowMillis;
        } else if (++m_counter > 0xFFF) {
            // The counter is spent: run one millisecond ahead of the clock rather than repeat or go back.
            m_counter = randomCounterStart();
            ++m_lastMillis;
        }
        millis = m_lastMillis;
        counter = m_counter;
    }

    std::array<unsigned char, 16> bytes{};
    for (int i = 0; i < 6; ++i) {
        bytes[i] = static_cast<unsigned char>((quint64(millis) >> (8 * (5 - i))) & 0xFF);
    }
    bytes[6] = static_cast<unsigned char>(0x70 | ((counter >> 8) & 0x0F));
    bytes[7] = static_cast<unsigned char>(counter & 0xFF);
    bytes[8] = static_cast<unsigned char>(0x80 | (random[0] & 0x3F));
    for (int i = 9; i < 16; ++i) {
        bytes[i] = random[i - 8];
    }

    const QString hex = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())).toHex());
    return hex.mid(0, 8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) + u'-' +
           hex.mid(20, 12);
}

QString newUuidV7() {
    return UuidV7Generator::shared().next();
}

QString derivedUuid(const QString& id, const QString& purpose) {
    // RFC 4122's name space for URLs: any fixed one serves, as long as it never changes.
    static const QUuid space(QStringLiteral("6ba7b811-9dad-11d1-80b4-00c04fd430c8"));
    return QUuid::createUuidV5(space, purpose + QLatin1Char(':') + id).toString(QUuid::WithoutBraces);
}

} // namespace tepali
