#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

namespace tepali {

/// One piece of a printout shown on screen: text lines, or a 1-bit image in printer dots.
struct PaperPiece {
    /// Aligned monospaced lines separated by line feeds.
    std::optional<QString> text;
    /// Of an image, in printer dots; 0 for text.
    int width = 0;
    int height = 0;
    /// One bit per dot, most significant first, each row padded to whole bytes. A piece without
    /// bits is text.
    std::optional<QByteArray> bits;
    /// The image's accessible name ("Logo", "Firma", "Código QR").
    std::optional<QString> label;

    static PaperPiece ofText(QString text);
    static PaperPiece ofImage(int width, int height, QByteArray bits, QString label);
};

/// A printout as it would come out of a thermal roll printer: exactly as wide as a line of the
/// printer's characters in a monospaced face at the person's text scale, text selectable, images
/// at their printed size relative to the paper.
class PaperView : public QWidget {
    Q_OBJECT
public:
    /// `charsPerLine` and `dotsPerLine` of the paper: 32 and 384 for 58 mm, 48 and 576 for 80 mm.
    PaperView(const QList<PaperPiece>& pieces, int charsPerLine, int dotsPerLine, QWidget* parent = nullptr);

    /// The paper's width in logical pixels for a line of `charsPerLine` characters.
    static int paperWidth(int charsPerLine);
};

} // namespace tepali
