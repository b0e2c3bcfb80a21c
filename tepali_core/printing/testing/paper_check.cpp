/*
 * Gives the paper tests a printer, a checker of finished ESC/POS bytes and a golden-file
 * comparison. The checker fixes the expected start and end, then walks the bytes command by
 * command, with one flag for whether a paragraph is open. Its first broken rule comes back as text
 * with the byte offset, and an empty text means that none was found.
 */
#include "tepali_core/printing/testing/paper_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tepali::test {
namespace {

constexpr char ESC = 27;
constexpr char FS = 28;
constexpr char GS = 29;
constexpr char LF = 10;

QString paperAt(qsizetype offset, const char* problem) {
    return QStringLiteral("byte %1: %2").arg(offset).arg(QLatin1String(problem));
}

/// The folder of the golden files: found beside this source when the compiler gave its full path,
/// else by walking up from the test program to the worktree that holds tepali_core/.
QDir goldenFolder() {
    const QFileInfo source(QStringLiteral(__FILE__));
    if (source.isAbsolute() && source.exists()) {
        // The compiled-in path counts only if it is absolute and still exists at run time; a
        // relative one would depend on the working directory.
        return QDir(source.absolutePath() + QStringLiteral("/../papers/golden"));
    }
    QDir dir(QCoreApplication::applicationDirPath());
    do {
        if (dir.exists(QStringLiteral("tepali_core/printing/papers/golden"))) {
            return QDir(dir.filePath(QStringLiteral("tepali_core/printing/papers/golden")));
        }
    } while (dir.cdUp());
    return QDir(QStringLiteral("tepali_core/printing/papers/golden"));
}

} // namespace

PrinterConfig receiptPrinter(PaperWidth width) {
    PrinterConfig::Fields fields;
    fields.id = QStringLiteral("p1");
    fields.name = QStringLiteral("Caja");
    fields.width = width;
    return PrinterConfig(fields);
}

QString paperProblem(const EscPosBuilder& paper, bool cut) {
    const QByteArray bytes = paper.build();
    QByteArray start = QByteArray("\x1b@");
    if (paper.codePage() == PrinterCodePage::cp850) {
        // A plain ASCII builder is held to the two bytes ESC @ alone; these five must follow only
        // for code page 850.
        start += QByteArray("\x1bt\x02\x1c.", 5);
    }
    if (!bytes.startsWith(start)) {
        return QStringLiteral("does not start with the initialisation");
    }
    // The letter d is spelled \x64 because a hex escape would take a plain d as one more digit;
    // the same goes for E and a below.
    const QByteArray end = cut ? QByteArray("\x1b\x64\x03\x1dVB\x03", 7) : QByteArray("\x1b\x64\x05", 3);
    if (!bytes.endsWith(end)) {
        return QStringLiteral("does not end with the %1").arg(cut ? "cut" : "tear-off feed");
    }
    // The explicit length is needed because the text holds zero bytes, where a plain C string
    // would end.
    const QByteArray reset("\x1d!\x00\x1b\x45\x00\x1b\x61\x00", 9);
    bool inParagraph = false;
    // The walk starts behind the initialisation, whose ESC @ would otherwise count as an unknown
    // command.
    qsizetype i = start.size();
    while (i < bytes.size()) {
        const char byte = bytes[i];
        // Tested before the other commands, so that the nine bytes are taken as one unit and the
        // ESC a at their end does not look like a new paragraph.
        if (bytes.mid(i, reset.size()) == reset && inParagraph) {
            inParagraph = false;
            i += reset.size();
        } else if (byte == ESC && bytes.mid(i + 1, 1) == "a" && bytes.mid(i + 3, 3) == "\x1dv0") {
            if (inParagraph) {
                return paperAt(i, "image inside an open paragraph");
            }
            // The header is ESC a n (3 bytes), GS v 0 and a mode (4), then two little-endian sizes
            // (4), 11 in all. Sizes 48 0 100 0 mean 48 bytes × 100 rows, so 4811 bytes are
            // skipped. This case stands before the plain ESC a one, which begins the same way.
            const int rowBytes = quint8(bytes[i + 7]) | quint8(bytes[i + 8]) << 8;
            const int rows = quint8(bytes[i + 9]) | quint8(bytes[i + 10]) << 8;
            i += 11 + qsizetype(rowBytes) * rows;
            if (bytes.mid(i, 1) != QByteArray(1, LF)) {
                return paperAt(i, "image not followed by a line feed");
            }
            ++i;
        } else if (byte == ESC && bytes.mid(i + 1, 1) == "a") {
            if (inParagraph || bytes.mid(i + 3, 2) != "\x1b\x45" || bytes.mid(i + 6, 2) != "\x1d!") {
                return paperAt(i, "paragraph opened without closing the last one, or without its style");
            }
            inParagraph = true;
            // Alignment, bold and size take three bytes each; their argument values are not
            // checked.
            i += 9;
        } else if (byte == ESC && (bytes.mid(i + 1, 1) == "d" || bytes.mid(i + 1, 1) == "J")) {
            if (inParagraph) {
                return paperAt(i, "feed inside an open paragraph");
            }
            i += 3;
        } else if (byte == GS && bytes.mid(i + 1, 3) == "VB\x03") {
            i += 4;
        } else if (byte == LF && inParagraph) {
            ++i;
        } else if (quint8(byte) < 32 || byte == 127 || byte == FS) {
            // The cast makes bytes from 128 up, such as accented letters, positive, so that they
            // pass as text.
            return paperAt(i, "control byte outside a known command");
        } else if (!inParagraph) {
            return paperAt(i, "text outside a paragraph");
        } else {
            ++i;
        }
    }
    return inParagraph ? QStringLiteral("the last paragraph is not closed") : QString();
}

void expectGolden(const QString& name, const QString& layout) {
    const QString path = goldenFolder().filePath(name + QStringLiteral(".txt"));
    QFile file(path);
    if (qEnvironmentVariableIsSet("TEPALI_WRITE_GOLDEN")) {
        // A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(layout.toUtf8());
        // In writing mode nothing is compared, so such a run says nothing about the layout.
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing golden file " << path.toStdString();
    EXPECT_EQ(QString::fromUtf8(file.readAll()).toStdString(), layout.toStdString())
        << "golden " << name.toStdString();
}

} // namespace tepali::test
