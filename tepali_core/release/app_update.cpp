/*
 * Decides whether a version list offers an update for the installed build. check finds the
 * platform's entry, requires a higher whole build number, has downloadUri vet the address, and
 * then settles the version text and whether the update is mandatory. A wrong build or address ends
 * in no offer, while a wrong version text or threshold falls back to a default. AppVersion reads
 * and writes the build text that such a comparison starts from.
 */
#include "tepali_core/release/app_update.h"

#include <utility>

#include <QRegularExpression>

#include "tepali_core/base/json_fields.h"

namespace tepali {
namespace {

const QString downloadFolder = QStringLiteral("/descargas/");

bool endsWithFileType(const QUrl& url, const QString& extension) {
    // The path is lowered, so POS.EXE passes; `extension` must be given in lower case.
    return url.path().toLower().endsWith(extension);
}

bool isSafeDownloadPath(const QString& path) {
    // The folder's closing slash makes "/descargas" alone fail. Two adjacent dots are refused
    // anywhere, even inside a file name.
    return path.startsWith(downloadFolder) && !path.contains(QStringLiteral(".."));
}

} // namespace

AppVersion::AppVersion(QString version, qint64 build)
    : m_version(std::move(version))
    , m_build(build) {}

QString AppVersion::label() const {
    return m_version + QStringLiteral(" (") + QString::number(m_build) + u')';
}

QString AppVersion::toString() const {
    return m_version + u'+' + QString::number(m_build);
}

std::optional<AppVersion> AppVersion::tryParse(const QString& buildText) {
    // Anchored, so text after the build number, even on a new line, makes the whole reading fail.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral(R"((\d+\.\d+\.\d+)\+(\d+))")));
    const auto match = pattern.match(buildText.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 build = match.captured(2).toLongLong(&ok);
    // `ok` is false when the digits overflow 64 bits, as twenty nines do.
    if (!ok || build <= 0) {
        return std::nullopt;
    }
    return AppVersion(match.captured(1), build);
}

QString AppVersion::installedLabel(const QString& buildText) {
    const auto installed = tryParse(buildText);
    return installed ? installed->label() : QStringLiteral("De prueba (sin número)");
}

AppUpdate::AppUpdate(AppVersion installed, AppVersion latest, QUrl url, bool mandatory)
    : m_installed(std::move(installed))
    , m_latest(std::move(latest))
    , m_url(std::move(url))
    , m_mandatory(mandatory) {}

std::optional<AppUpdate> AppUpdate::check(const QString& platformKey, const AppVersion& installed,
                                          const Json& list) {
    if (!list.is_object()) {
        return std::nullopt;
    }
    const auto entryIt = list.find(platformKey.toStdString());
    if (entryIt == list.end() || !entryIt->is_object()) {
        return std::nullopt;
    }
    const Json& entry = *entryIt;
    // A missing key reads as null, so absent and null fields take the same path below.
    const auto field = [&entry](const char* key) { return entry.contains(key) ? entry.at(key) : Json(); };

    const auto build = wholeNumber(field("build"));
    // Equal builds give no offer: the number must be strictly higher, and the version text plays
    // no part.
    if (!build || installed.build() >= *build) {
        return std::nullopt;
    }
    // Any key without the "_windows" ending requires an .apk.
    const auto url = downloadUri(field("url"), platformKey.endsWith(QStringLiteral("_windows")));
    if (!url) {
        return std::nullopt;
    }
    static const QRegularExpression versionPattern(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(\d+(\.\d+){0,3})")));
    // The build number stands in when the text is missing or malformed: "v0.54.0" for build 54
    // shows as "54".
    QString version = QString::number(*build);
    if (const Json text = field("version"); text.is_string()) {
        const QString given = QString::fromStdString(text.get<std::string>());
        if (versionPattern.match(given).hasMatch()) {
            version = given;
        }
    }
    const qint64 threshold = wholeNumber(field("importante")).value_or(0);
    // Mandatory when the installed build lies below the threshold: build 53 is forced by 54 but
    // not by 50. The default 0 forces no positive build.
    return AppUpdate(installed, AppVersion(version, *build), *url, installed.build() < threshold);
}

std::optional<QUrl> AppUpdate::downloadUri(const Json& value, bool windows) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    const QUrl url(QString::fromStdString(value.get<std::string>()).trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) {
        return std::nullopt;
    }
    // port() is -1 when the address names none, so even ":443" is refused. The path is tested
    // encoded and decoded so that dots written as "%2e%2e" count too.
    const bool accepted = url.scheme() == QStringLiteral("https") &&
                          url.host() == BuildSettings::downloadHost() && url.port() == -1 &&
                          url.userInfo().isEmpty() && !url.authority().contains(u'@') &&
                          isSafeDownloadPath(url.path(QUrl::FullyEncoded)) &&
                          isSafeDownloadPath(url.path(QUrl::FullyDecoded)) &&
                          endsWithFileType(url, windows ? QStringLiteral(".exe") : QStringLiteral(".apk"));
    if (!accepted) {
        return std::nullopt;
    }
    return url;
}

QString AppUpdate::fileName() const {
    return m_url.fileName();
}

bool AppUpdate::isWindowsInstaller() const {
    return endsWithFileType(m_url, QStringLiteral(".exe"));
}

size_t qHash(const AppVersion& version, size_t seed) noexcept {
    // Hashes the same members that the defaulted == compares; a member added to one must not be
    // missing from equality.
    return qHashMulti(seed, version.version(), version.build());
}

size_t qHash(const AppUpdate& update, size_t seed) noexcept {
    return qHashMulti(seed, update.installed(), update.latest(), update.url(), update.mandatory());
}

} // namespace tepali
