/*
 * Turns outside text, amounts and times into the strings the papers show; both text functions
 * share one filter and differ in whether line feeds survive it.
 */
#include "tepali_core/escpos/paper_text.h"

namespace tepali {

namespace {

QString withoutControls(QString text, bool keepLineBreaks) {
    for (QChar& character : text) {
        const auto category = character.category();
        const bool lineBreak = character == u'\n' && keepLineBreaks;
        if (!lineBreak && (category == QChar::Other_Control || category == QChar::Separator_Line ||
                           category == QChar::Separator_Paragraph)) {
            // Replacing one for one keeps the length, and words parted by a tab stay apart.
            character = u' ';
        }
    }
    return text;
}

} // namespace

QString paperText(const QString& text) {
    return withoutControls(text, false);
}

QString paperParagraph(const QString& text) {
    // Joining CR LF first keeps the carriage return from becoming a space at each line's end.
    return withoutControls(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), true);
}

QString paperAmount(Money amount) {
    return amount.format(QString()).trimmed();
}

QString paperClock(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("HH:mm"));
}

QString paperDateTime(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace tepali
