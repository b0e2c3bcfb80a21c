/*
 * Checks which backend keys count as secret, building tokens from plain JSON so that each payload
 * can be read in the case itself. One table pairs keys with the verdict expected, a second holds
 * damaged tokens that must come out as not secret without an exception, and the last test judges
 * the key built into the program.
 */
#include "tepali_core/release/backend_key.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace tepali {
namespace {

// Token parts use the URL-safe alphabet without "=" padding, as JWTs do.
QString base64Url(const QByteArray& bytes) {
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString token(const QByteArray& payload) {
    return base64Url(R"({"alg":"HS256","typ":"JWT"})") + u'.' + base64Url(payload) + QStringLiteral(".firma");
}

// The role counts only as a text member of an object: the same word inside an array is not secret.
// Space around a key is ignored, but the prefix must be in lower case.
TEST(BackendKeyTest, SecretKeysAndServiceRoleTokensAreSecret) {
    const struct {
        QString key;
        bool secret;
    } cases[] = {
        {QStringLiteral("sb_secret_AbC123"), true},
        {QStringLiteral("  sb_secret_AbC123\n"), true},
        {token(R"({"iss":"supabase","role":"service_role"})"), true},
        {QStringLiteral(" ") + token(R"({"role":"service_role"})") + QStringLiteral(" "), true},
        {QStringLiteral("sb_publishable_AbC123"), false},
        {token(R"({"iss":"supabase","role":"anon"})"), false},
        {token(R"({"role":["service_role"]})"), false},
        {token(R"(["service_role"])"), false},
        {token(R"({})"), false},
        {QString(), false},
        {QStringLiteral("SB_SECRET_abc"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isSecretSupabaseKey(c.key), c.secret) << c.key.toStdString();
    }
}

// Several cases carry the service-role payload and break only the form around it, such as two or
// four parts instead of three, so a reader that ignored the form would call them secret.
TEST(BackendKeyTest, MalformedTokensAreNotSecretAndNeverRaise) {
    const QString header = base64Url(R"({"alg":"HS256"})");
    const QString service = base64Url(R"({"role":"service_role"})");
    const QString cases[] = {
        header + u'.' + service,
        header + u'.' + service + QStringLiteral(".firma.extra"),
        header + QStringLiteral(".!!!.firma"),
        header + QStringLiteral(".a.firma"),
        header + QStringLiteral("..firma"),
        header + u'.' + base64Url("\xff\xfe{}") + QStringLiteral(".firma"),
        header + u'.' + base64Url(R"({"role":"service_role")") + QStringLiteral(".firma"),
        header + u'.' + service + QStringLiteral("é.firma"),
        header + u'.' + service + QStringLiteral("=====.firma"),
        QStringLiteral("eyJ"),
        QStringLiteral("xyz.") + service + QStringLiteral(".x"),
    };
    for (const QString& key : cases) {
        // The inner check sits inside the outer one, so an exception is reported with its key and
        // the loop goes on.
        EXPECT_NO_THROW(EXPECT_FALSE(isSecretSupabaseKey(key)) << key.toStdString()) << key.toStdString();
    }
}

// Depends on the build's configuration: compiling in a secret key makes this test fail.
TEST(BackendKeyTest, TheBuiltInKeyIsNotSecret) {
    EXPECT_FALSE(isSecretSupabaseKey());
}

} // namespace
} // namespace tepali
