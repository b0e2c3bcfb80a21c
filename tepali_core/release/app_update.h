#pragma once

#include <cstddef>
#include <optional>

#include <QHashFunctions>
#include <QString>
#include <QUrl>

#include "tepali_core/release/build_settings.h"
#include "tepali_core/base/json.h"

namespace tepali {

/// A released version of the application: its version text and build number.
class AppVersion {
public:
    AppVersion(QString version, qint64 build);

    const QString& version() const { return m_version; }
    qint64 build() const { return m_build; }

    /// "0.53.0 (53)".
    QString label() const;
    /// "0.53.0+53".
    QString toString() const;

    /// Reads "x.y.z+build" (build above 0); none for anything else, and then no update is checked.
    static std::optional<AppVersion> tryParse(const QString& buildText = BuildSettings::versionText());

    /// The label of the installed version, or "De prueba (sin número)" when the build text does not read.
    static QString installedLabel(const QString& buildText = BuildSettings::versionText());

    bool operator==(const AppVersion&) const = default;

private:
    QString m_version;
    qint64 m_build;
};

/// An update offered by the maker's version list for the installed version.
class AppUpdate {
public:
    AppUpdate(AppVersion installed, AppVersion latest, QUrl url, bool mandatory);

    const AppVersion& installed() const { return m_installed; }
    const AppVersion& latest() const { return m_latest; }
    const QUrl& url() const { return m_url; }
    bool mandatory() const { return m_mandatory; }

    /// The offer of the list's entry for `platformKey`, or none when it offers nothing newer or
    /// anything in it is not as expected.
    static std::optional<AppUpdate> check(const QString& platformKey, const AppVersion& installed,
                                          const Json& list);

    /// The download address when `value` is an https address on the download host, without port or
    /// user, under "/descargas/", without "..", of the platform's file type (".exe" for Windows,
    /// else ".apk"); none otherwise.
    static std::optional<QUrl> downloadUri(const Json& value, bool windows);

    /// The last segment of the address's path; empty when it has none.
    QString fileName() const;
    bool isWindowsInstaller() const;

    bool operator==(const AppUpdate&) const = default;

private:
    AppVersion m_installed;
    AppVersion m_latest;
    QUrl m_url;
    bool m_mandatory;
};

size_t qHash(const AppVersion& version, size_t seed = 0) noexcept;
size_t qHash(const AppUpdate& update, size_t seed = 0) noexcept;

} // namespace tepali
