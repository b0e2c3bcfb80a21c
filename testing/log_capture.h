#pragma once

#include <QStringList>
#include <QtGlobal>

namespace tepali::test {

/// While it lives, keeps the lines logged in the project's own categories ("tepali.…") as
/// "category: message" instead of printing them; other messages go on as before. One at a time.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The lines kept so far, in the order they were logged.
    QStringList lines() const;

private:
    QtMessageHandler m_previous;
};

} // namespace tepali::test
