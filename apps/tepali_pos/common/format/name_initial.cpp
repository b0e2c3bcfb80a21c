/*
 * Cuts at a grapheme boundary rather than after one UTF-16 unit, so "e" with a combining accent
 * keeps its accent.
 */
#include "apps/tepali_pos/common/format/name_initial.h"

#include <QTextBoundaryFinder>

namespace tepali {

QString nameInitial(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return QStringLiteral("?");
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    // Gives -1 when there is no further boundary; the whole name is then used.
    const qsizetype end = graphemes.toNextBoundary();
    return trimmed.left(end > 0 ? end : trimmed.size()).toUpper();
}

} // namespace tepali
