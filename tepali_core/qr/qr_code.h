#pragma once

#include <QList>
#include <QString>

namespace tepali {

/// A finished QR symbol: byte mode with the text's UTF-8 bytes, error correction level M, the
/// smallest of versions 1 to 10 that holds the text, and the mask of lowest penalty.
class QrCode {
public:
    /// The symbol for `text`. Throws QrTooLongException when its UTF-8 bytes exceed 213, the
    /// capacity of version 10.
    static QrCode encode(const QString& text);

    /// Modules on a side: 4 × version + 17, so 21 to 57.
    int size() const { return m_size; }

    /// size × size colours, rows from top to bottom, each left to right; dark is true.
    const QList<bool>& modules() const { return m_modules; }

    /// The colour of one module, 0 ≤ row, column < size.
    bool isDark(int row, int column) const { return m_modules[row * m_size + column]; }

private:
    QrCode(int size, QList<bool> modules);

    int m_size;
    QList<bool> m_modules;
};

} // namespace tepali
