#pragma once

#include <variant>

#include <QByteArray>
#include <QList>
#include <QString>

namespace tepali {

/// A run of layout lines of a paper's preview, each ended by a line feed and already padded with
/// leading spaces for its alignment.
class PaperTextBlock {
public:
    explicit PaperTextBlock(QString text);

    const QString& text() const { return m_text; }

    bool operator==(const PaperTextBlock&) const = default;

private:
    QString m_text;
};

/// A 1-bit image of a paper's preview, in its own size (not centred).
class PaperImageBlock {
public:
    PaperImageBlock(int width, int height, QByteArray bits, QString altText);

    /// Width and height in printer dots.
    int width() const { return m_width; }
    int height() const { return m_height; }

    /// `height` rows of ceil(width / 8) bytes, most significant bit first; a set bit is a black dot.
    const QByteArray& bits() const { return m_bits; }

    /// The text that stands for the image in the layout, such as "[código QR]".
    const QString& altText() const { return m_altText; }

    /// Whether the dot in column x and row y is black (0 ≤ x < width, 0 ≤ y < height).
    bool isDark(int x, int y) const;

    bool operator==(const PaperImageBlock&) const = default;

private:
    int m_width;
    int m_height;
    QByteArray m_bits;
    QString m_altText;
};

/// One block of a paper's preview, which the paper view draws in order.
using PaperBlock = std::variant<PaperTextBlock, PaperImageBlock>;

} // namespace tepali
