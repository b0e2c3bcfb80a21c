#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tepali::test {

/// Keeps the warnings logged while it lives, with their category, instead of
/// printing them; other messages go on as before. One at a time.
class CapturedWarnings {
public:
    CapturedWarnings();
    ~CapturedWarnings();
    CapturedWarnings(const CapturedWarnings&) = delete;
    CapturedWarnings& operator=(const CapturedWarnings&) = delete;

    /// The warnings logged in `category` so far, oldest first.
    QStringList in(const QString& category) const;

private:
    QtMessageHandler m_previous = nullptr;
};

} // namespace tepali::test
