/*
 * Prepares text and local times for printed papers.
 */
#include "tepali_core/printing/paper_text.h"

namespace tepali {

QString paperText(const QString& text) {
    QString result = text;
    for (QChar& character : result) {
        const auto category = character.category();
        // Unicode's line and paragraph separators are not control characters, so they are tested
        // separately. Each replacement is one for one: "a\r\nb" becomes "a", two spaces, "b".
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph) {
            character = u' ';
        }
    }
    return result;
}

QString paperClock(const QDateTime& time) { return time.toLocalTime().toString(QStringLiteral("HH:mm")); }

QString paperDateTime(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace tepali
