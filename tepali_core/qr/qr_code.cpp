/*
 * Turns text into a finished symbol: the number of UTF-8 bytes chooses the version, their
 * codewords fill one unmasked matrix, and its eight masked forms compete on penalty. The winner is
 * copied row by row into the flat list that QrCode keeps.
 */
#include "tepali_core/qr/qr_code.h"

#include <algorithm>
#include <climits>
#include <utility>

#include <QByteArray>

#include "tepali_core/base/errors.h"
#include "tepali_core/qr/private/qr_codewords.h"
#include "tepali_core/qr/private/qr_matrix.h"
#include "tepali_core/qr/private/qr_tables.h"

namespace tepali {

QrCode::QrCode(int size, QList<bool> modules)
    : m_size(size)
    , m_modules(std::move(modules)) {}

QrCode QrCode::encode(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const int version = qr::versionFor(static_cast<int>(std::min<qsizetype>(bytes.size(), INT_MAX)));
    if (version == 0) {
        throw QrTooLongException(bytes.size());
    }

    qr::Matrix matrix(version);
    matrix.placeData(qr::symbolCodewords(bytes, version));

    qr::Matrix best = matrix.masked(0);
    int bestPenalty = best.penalty();
    for (int mask = 1; mask < 8; ++mask) {
        // Every candidate derives from the same unmasked matrix; masking an already masked one
        // would combine two patterns.
        qr::Matrix candidate = matrix.masked(mask);
        const int penalty = candidate.penalty();
        // Strictly less, so the lower mask number wins a tie.
        if (penalty < bestPenalty) {
            best = candidate;
            bestPenalty = penalty;
        }
    }

    const int size = best.size();
    QList<bool> modules(static_cast<qsizetype>(size) * size);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            modules[row * size + column] = best.isDark(row, column);
        }
    }
    return QrCode(size, std::move(modules));
}

} // namespace tepali
