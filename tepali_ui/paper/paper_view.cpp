/*
 * Turns a list of printout pieces into a column of fixed-size widgets, one for each text or image
 * that has something to show. The width of a line measured in paperFont() sets the measure for
 * both kinds: text is written in that font, and image dots are mapped onto that width. Fonts,
 * heights and dot rectangles are worked out once, in the constructors, so a later change of the
 * text scale needs a new PaperView.
 */
#include "tepali_ui/paper/paper_view.h"

#include <cmath>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/text_scale.h"

namespace tepali {

namespace {

constexpr int kTextSize = 12;
constexpr qreal kLineHeight = 1.35;

QFont paperFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Rounded to whole pixels: at a text scale of 1.3, 12 becomes 15.6 and so 16.
    font.setPixelSize(qRound(kTextSize * TextScale::current()));
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    font.setWordSpacing(0);
    return font;
}

/// Lines of a printout: selectable with the mouse, as tall as their text and never scrolling. It takes
/// no keyboard focus, so no caret blinks on the paper.
class PaperText : public QTextEdit {
public:
    PaperText(const QString& text, int width) {
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QTextEdit::NoWrap);
        viewport()->setAutoFillBackground(false);
        QPalette colors = palette();
        colors.setColor(QPalette::Base, Qt::transparent);
        colors.setColor(QPalette::Text, QColor::fromRgba(TepaliColors::kInk));
        setPalette(colors);
        document()->setDefaultFont(paperFont());
        document()->setDocumentMargin(0);
        setPlainText(text);
        // The line height belongs to the blocks that setPlainText() has just created, so it is
        // applied afterwards. The fixed height has to be measured later still, or the lines would
        // not fit.
        QTextCursor all(document());
        all.select(QTextCursor::Document);
        QTextBlockFormat spacing;
        // Takes a percentage, 135 here.
        spacing.setLineHeight(kLineHeight * 100, QTextBlockFormat::ProportionalHeight);
        all.mergeBlockFormat(spacing);
        setFixedWidth(width);
        document()->setTextWidth(width);
        setFixedHeight(qCeil(document()->size().height()));
    }
};

/// A 1-bit image drawn as crisp rectangles of its runs of dark dots.
class BitmapBox : public QWidget {
public:
    // Needs a piece with bits and with a width and height above 0; PaperView's loop passes no
    // others.
    BitmapBox(const PaperPiece& image, QSize box) {
        setFixedSize(box);
        setAccessibleName(image.label.value_or(QString()));
        const QByteArray& bits = *image.bits;
        // Whole bytes per row: 384 dots take 48, 20 dots take 3.
        const int rowBytes = (image.width + 7) / 8;
        if (bits.size() < qsizetype(rowBytes) * image.height) {
            return; // an image short of its bytes shows as an empty box
        }
        const qreal dotWidth = qreal(box.width()) / image.width;
        const qreal dotHeight = qreal(box.height()) / image.height;
        // For x = 10 this reads the row's second byte and shifts it right by 5, which brings the
        // third bit from the top down to bit 0.
        const auto dark = [&](int x, int y) {
            return (static_cast<quint8>(bits[y * rowBytes + x / 8]) >> (7 - x % 8)) & 1;
        };
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width;) {
                if (!dark(x, y)) {
                    ++x;
                    continue;
                }
                // Dark dots 3 to 6 become one rectangle that starts at 3 and is 4 dots wide. Runs
                // do not overlap, which matters because the path's default odd-even fill would
                // leave an overlap blank.
                const int start = x;
                while (x < image.width && dark(x, y)) {
                    ++x;
                }
                m_dots.addRect(QRectF(start * dotWidth, y * dotHeight, (x - start) * dotWidth, dotHeight));
            }
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Dots rarely measure whole pixels, and antialiasing would turn their edges grey.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillPath(m_dots, QColor::fromRgba(TepaliColors::kInk));
    }

private:
    QPainterPath m_dots;
};

} // namespace

PaperPiece PaperPiece::ofText(QString text) {
    return PaperPiece{
        .text = std::move(text), .width = 0, .height = 0, .bits = std::nullopt, .label = std::nullopt};
}

PaperPiece PaperPiece::ofImage(int width, int height, QByteArray bits, QString label) {
    return PaperPiece{.text = std::nullopt,
                      .width = width,
                      .height = height,
                      .bits = std::move(bits),
                      .label = std::move(label)};
}

int PaperView::paperWidth(int charsPerLine) {
    const QFontMetricsF metrics(paperFont());
    // With an advance of 7.2, 32 characters measure 230.4, rounded up to 231; the 4 makes it 235.
    return qCeil(metrics.horizontalAdvance(QString(charsPerLine, u'M'))) + 4;
}

PaperView::PaperView(const QList<PaperPiece>& pieces, int charsPerLine, int dotsPerLine, QWidget* parent)
    : QWidget(parent) {
    const int paper = paperWidth(charsPerLine);
    setFixedWidth(paper);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const PaperPiece& piece = pieces[i];
        if (!piece.bits) {
            QString text = piece.text.value_or(QString());
            // The closing line feed ends the last line; left in, it would show as one more empty
            // line.
            if (text.endsWith(u'\n')) {
                text.chop(1);
            }
            // Decided by position: when an image closes the printout, the text before it keeps its
            // blank lines.
            if (i == pieces.size() - 1) {
                // No empty space under the printout's last line.
                while (!text.isEmpty() && text.back().isSpace()) {
                    text.chop(1);
                }
            }
            if (!text.isEmpty()) {
                // The layout makes the new widget a child of the view, which then owns it.
                column->addWidget(new PaperText(text, paper), 0, Qt::AlignLeft);
            }
            continue;
        }
        // There is nothing to show, and a width of 0 would become a divisor below.
        if (piece.width <= 0 || piece.height <= 0) {
            continue;
        }
        // On paper 240 wide with 384 dots per line, a 200-dot image is scaled by 0.625 to 125. One
        // of 800 dots takes the smaller 240 / 800 and just fills the paper.
        const qreal scale = std::min(qreal(paper) / dotsPerLine, qreal(paper) / piece.width);
        const QSize box(qRound(piece.width * scale), qRound(piece.height * scale));
        column->addWidget(new BitmapBox(piece, box), 0, Qt::AlignHCenter);
    }
}

} // namespace tepali
