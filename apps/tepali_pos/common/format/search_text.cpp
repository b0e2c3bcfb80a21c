/*
 * Folds letters by position: "ñ" stands at index 6 of `accented` and becomes the "n" at index 6 of
 * `plain`, so both strings must keep the same length and order.
 */
#include "apps/tepali_pos/common/format/search_text.h"

namespace tepali {

QString plainSearchText(const QString& text) {
    static const QString accented = QStringLiteral("áéíóúüñàèìòù");
    static const QString plain = QStringLiteral("aeiouunaeiou");
    QString folded = text.toLower();
    for (QChar& c : folded) {
        const qsizetype at = accented.indexOf(c);
        if (at >= 0) {
            c = plain.at(at);
        }
    }
    return folded;
}

} // namespace tepali
