#pragma once

#include <chrono>

#include <QString>
#include <QUrl>

namespace tepali {

/// Where the hosted backend is and how the client talks to it.
struct BackendSettings {
    /// The backend project's address, as "https://<project>.supabase.co".
    QUrl url;
    /// The publishable key, sent as "apikey" with every request.
    QString apiKey;
    /// How long one request may go without finishing before it fails with a time-out.
    std::chrono::milliseconds requestTimeout{std::chrono::seconds(60)};
};

} // namespace tepali
