/*
 * Turns a PIN into a salted hash string through libxcrypt, throwing std::runtime_error when making
 * the setting or the hash fails.
 */
#include "tepali_data/testing/bcrypt_hash.h"

#include <memory>
#include <stdexcept>

#include <crypt.h>

#include <QByteArray>

namespace tepali::test {

QString bcryptHash(const QString& pin, int cost, const char* prefix) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (crypt_gensalt_rn(prefix, cost, nullptr, 0, setting, int(sizeof(setting))) == nullptr) {
        throw std::runtime_error("crypt_gensalt_rn failed");
    }
    const auto data = std::make_unique<crypt_data>();
    const char* hash = crypt_rn(pin.toUtf8().constData(), setting, data.get(), int(sizeof(crypt_data)));
    if (hash == nullptr) {
        throw std::runtime_error("crypt_rn failed");
    }
    // `hash` points into `data`, so it is copied out before that buffer is freed.
    return QString::fromLatin1(hash);
}

} // namespace tepali::test
