/*
 * Shows the outcome of a print job: a message naming the printer, or a dialog with the paper as it
 * would come out when the result carries a layout. The dialog prefers the structured blocks,
 * converted to pieces for a PaperView, and falls back to the plain layout text when there are
 * none. showPrintResult makes that choice and, for the dialog, waits until it is closed.
 */
#include "apps/tepali_pos/common/paper_preview.h"

#include <utility>
#include <variant>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/button_row.h"
#include "apps/tepali_pos/common/pos_message.h"
#include "tepali_ui/widgets/rounded_surface.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/layer_role.h"

namespace tepali {

namespace {

constexpr int kPreviewMaxWidth = 560;

// Gives the caption that stands for an image on the preview. Alt text other than the two markers
// compared here is taken to be a QR code.
QString imageLabel(const QString& altText) {
    if (altText == QStringLiteral("[logo]")) {
        return QStringLiteral("Logo");
    }
    if (altText == QStringLiteral("[firma]")) {
        return QStringLiteral("Firma");
    }
    return QStringLiteral("Código QR");
}

/// The layout text as the printer would set it: monospaced, 12 pt, lines a little apart.
QLabel* layoutLabel(const QString& layout) {
    QString text = layout;
    // Trailing blank lines and spaces would only lengthen the sheet on screen.
    while (!text.isEmpty() && text.back().isSpace()) {
        text.chop(1);
    }
    const QFont font = paperLayoutFont();
    // Rich text is used because it can set the line height. Escaping shows characters such as "<"
    // literally, and "pre" keeps the runs of spaces that align the columns.
    QString html = QStringLiteral("<div style=\"line-height:135%; white-space:pre;\">") +
                   text.toHtmlEscaped() + QStringLiteral("</div>");
    auto* label = new QLabel(html);
    label->setObjectName(QStringLiteral("papel-texto"));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Selecting with the mouse would otherwise give it the focus, and Enter would no longer close.
    label->setFocusPolicy(Qt::NoFocus);
    label->setFont(font);
    setTone(label, Tone::neutral);
    return label;
}

} // namespace

// Keeps the blocks in their order, one piece for each, so the preview follows the sequence of the
// paper.
QList<PaperPiece> paperPieces(const QList<PaperBlock>& blocks) {
    QList<PaperPiece> pieces;
    for (const PaperBlock& block : blocks) {
        if (const auto* text = std::get_if<PaperTextBlock>(&block)) {
            pieces.append(PaperPiece::ofText(text->text()));
        } else {
            // std::get throws for a block that is neither text nor image, so a new kind of block
            // needs its own branch here.
            const auto& image = std::get<PaperImageBlock>(block);
            pieces.append(PaperPiece::ofImage(image.width(), image.height(), image.bits(),
                                              imageLabel(image.altText())));
        }
    }
    return pieces;
}

PaperPreviewDialog::PaperPreviewDialog(QWidget* context, QString title, QString layout,
                                       QList<PaperBlock> blocks, PaperWidth paperWidth)
    : PosDialog(context, PosDialogOptions{.maxWidth = kPreviewMaxWidth})
    , m_title(std::move(title)) {
    // The title parameter has been moved from by now, so the code below reads m_title.
    setObjectName(QStringLiteral("vista-papel"));
    column()->addWidget(
        label(m_title, TepaliTheme::light().text(TextRole::headlineSmall), QStringLiteral("titulo-papel")));
    column()->addSpacing(Space::s);
    const QString width =
        paperWidth == PaperWidth::mm58 ? QStringLiteral("57/58 mm") : QStringLiteral("80 mm");
    column()->addWidget(label(QStringLiteral("La demostración no imprime: así saldría en una impresora de ") +
                                  width + QStringLiteral("."),
                              mutedText(TextRole::bodyMedium), QStringLiteral("aviso-papel")));
    column()->addSpacing(Space::m);

    auto* sheet = new RoundedSurface(QColor::fromRgba(TepaliColors::kSurface), Radius::xxs,
                                     QColor::fromRgba(TepaliColors::kHairline));
    sheet->setObjectName(QStringLiteral("papel"));
    auto* sheetColumn = new QVBoxLayout(sheet);
    sheetColumn->setContentsMargins(Space::m, Space::m, Space::m, Space::m);
    // The layout text is used only when there are no blocks; with blocks present it is ignored.
    if (!blocks.isEmpty()) {
        // Dots across the printable width. They must belong to the same paper width as the
        // characters per line passed next to them, or images and text would be scaled differently.
        const int dots = paperWidth == PaperWidth::mm58 ? 384 : 576;
        sheetColumn->addWidget(new PaperView(paperPieces(blocks), charsPerLine(paperWidth), dots), 0,
                               Qt::AlignHCenter);
    } else {
        sheetColumn->addWidget(layoutLabel(layout), 0, Qt::AlignHCenter);
    }
    column()->addWidget(sheet, 0, Qt::AlignHCenter);

    // A paper is longer than a narrow window: "Cerrar" stays in sight under it.
    QPushButton* close =
        button(QStringLiteral("Cerrar"), QStringLiteral("cerrar-papel"), ButtonVariant::filled);
    // A preview has nothing to accept, so closing it counts as a rejection.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    setLayerRole(close, LayerRole::wayOut);
    confirmOnEnter(close);
    focusOnOpen(this);
    setFooter(new ButtonRow({close}));
}

// A missing layout becomes an empty text, which leaves an empty sheet if there are no blocks
// either.
PaperPreviewDialog* PaperPreviewDialog::of(QWidget* context, const PrintResult& result,
                                           const QString& title) {
    return new PaperPreviewDialog(context, title, result.layout.value_or(QString()), result.blocks,
                                  result.paperWidth);
}

// The result and texts are taken by value, so the coroutine holds its own copies while it is
// suspended and the caller's may go away.
QCoro::Task<> showPrintResult(QWidget* context, PrintResult result, QString title, QString label) {
    // The presence of a layout decides, not its content: an empty one still opens the dialog.
    // Without one, a label "Ticket" and a printer "Cocina" give "Ticket en «Cocina»".
    if (!result.layout) {
        showPosMessage(context, label + QStringLiteral(" en «") + result.printerName.value_or(QString()) +
                                    QStringLiteral("»"));
        co_return;
    }
    auto shown = awaitDialog(PaperPreviewDialog::of(context, result, title));
    co_await std::move(shown);
}

} // namespace tepali
