#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "tepali_core/escpos/paper_block.h"
#include "tepali_core/escpos/paper_width.h"
#include "tepali_core/escpos/print_style.h"
#include "tepali_core/escpos/printer_code_page.h"

namespace tepali {

/// Writes one paper. The same calls, made in paper order, give in step the ESC/POS bytes for the
/// printer, the layout text (the paper as aligned monospaced lines, images replaced by their
/// alternative text) and the preview blocks. Every paragraph leaves the printer in normal size, not
/// bold and left-aligned, so operations can follow each other in any order. Reports no errors of
/// its own: unprintable characters become "?", over-long words are cut and an over-long QR text is
/// printed as text.
class EscPosBuilder {
public:
    /// Writes the initialisation bytes: ESC @, and for code page 850 ESC t 2 and FS .
    EscPosBuilder(PrinterCodePage codePage, PaperWidth width);

    PrinterCodePage codePage() const { return m_codePage; }
    PaperWidth width() const { return m_width; }

    /// Printable dots on a line: 384 for 58 mm paper, 576 for 80 mm.
    int dotsPerLine() const;

    /// One paragraph, wrapped to the line (half as many characters for `big`); an empty text prints
    /// one empty line.
    void text(const QString& text, PrintAlign align = PrintAlign::left, bool bold = false,
              PrintSize size = PrintSize::normal);

    /// A label and a value flush right on one line when both fit with a space between them;
    /// otherwise the label, then the value right-aligned on the next line.
    void pair(const QString& left, const QString& right, bool bold = false,
              PrintSize size = PrintSize::normal);

    /// A line of "-" as wide as the paper.
    void divider();

    /// Feeds whole lines (0 to 255).
    void feed(int lines);

    /// Feeds to the cutter and cuts partially.
    void cut();

    /// The end of every printout: with a cutter 3 lines and the cut, without one 5 lines to tear off.
    void finish(bool cut);

    /// A 1-bit image, centred on the paper unless it is as wide as the paper or wider; `isDark(x, y)`
    /// is asked once for every dot. `spaceAfter` dots (at most 255) are fed after it.
    void raster(int width, int height, const std::function<bool(int x, int y)>& isDark,
                const QString& altText, int spaceAfter = 0);

    /// A QR code of the text drawn as an image, or the text itself, centred, when it is too long for
    /// a QR code.
    void qr(const QString& text);

    /// The byte sequence so far.
    QByteArray build() const { return m_bytes; }

    /// The layout text so far.
    const QString& layout() const { return m_layout; }

    /// The preview blocks so far, the text under way last; reading them changes nothing.
    QList<PaperBlock> blocks() const;

    /// The printer bytes of one line: control characters print as spaces, dashes as "-", Spanish
    /// letters and a few signs in code page 850 or as their plain replacement, anything else as "?".
    static QByteArray encode(const QString& line, PrinterCodePage codePage);

    /// The lines of a paragraph, none longer than `width` UTF-16 code units: split at line feeds,
    /// then at spaces; a word longer than the line is cut.
    static QStringList wrap(const QString& text, int width);

private:
    void addLine(const QString& line);

    /// Sends an image centred on the paper (at its own width when it is as wide as the paper or
    /// wider), then feeds `spaceAfter` dots, and adds it to the layout and the blocks.
    void image(const PaperImageBlock& block, int spaceAfter);

    PrinterCodePage m_codePage;
    PaperWidth m_width;
    QByteArray m_bytes;
    QString m_layout;
    QList<PaperBlock> m_blocks;
    QString m_pendingText;
};

} // namespace tepali
