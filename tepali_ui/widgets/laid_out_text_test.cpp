/*
 * Paints each sample text twice on identical images, once through the kept layout and once through
 * QPainter::drawText with the matching flags, and requires the two images to be equal. Any
 * difference in line breaks, position, clipping or colour fails the case.
 */
#include "tepali_ui/widgets/laid_out_text.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "tepali_ui/testing/theme_fixture.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {
namespace {

using LaidOutTextTest = ThemedTest;

// Both drawings get the same background, pen and origin, so only the way the text is drawn can
// differ.
QImage painted(const std::function<void(QPainter&)>& draw) {
    QImage image(320, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // A shifted origin checks that the kept layout follows the painter's transform. The boxes
    // still fit in the image: the widest ends at 7 + 260 = 267 of 320.
    painter.translate(7, 5);
    painter.setPen(QColor(0x1F, 0x1B, 0x2D));
    draw(painter);
    return image;
}

// The kept layout draws what Qt's own text drawing draws: one line, wrapped lines, a text taller
// than its box (clipped), a line break, trailing spaces, and a struck-out font.
TEST_F(LaidOutTextTest, DrawsThePixelsOfQtsOwnTextDrawing) {
    QFont struck = textFont(TextRole::figureXSmall);
    struck.setStrikeOut(true);
    const struct {
        const char* name;
        QString text;
        QFont font;
        QRect rect;
        bool wrap;
    } cases[] = {
        {"one line",
         QStringLiteral("P01-000123 · Pedido A-12"),
         textFont(TextRole::lineHeavy),
         {0, 0, 260, 24},
         true},
        {"wrapped",
         QStringLiteral("12:40 · Mesa 4 · Efectivo, Tarjeta y Yape · Boleta B001-123 · Anulado"),
         textFont(TextRole::noteMedium),
         {0, 0, 150, 70},
         true},
        {"clipped",
         QStringLiteral("Una nota larga que no cabe en la caja que le toca en la fila"),
         textFont(TextRole::noteStrong),
         {0, 0, 90, 20},
         true},
        {"line break",
         QStringLiteral("Primera línea\nSegunda"),
         textFont(TextRole::noteMedium),
         {0, 0, 200, 50},
         true},
        {"trailing spaces",
         QStringLiteral("S/ 1,250.00   "),
         textFont(TextRole::figureXSmall),
         {10, 8, 120, 40},
         false},
        {"struck out", QStringLiteral("S/ 40.00"), struck, {0, 0, 90, 30}, false},
    };
    for (const auto& c : cases) {
        // Names the case in a failure's message, since all of them share one assertion.
        SCOPED_TRACE(c.name);
        const LaidOutText kept(c.text, c.font, c.rect, c.wrap);
        const QImage ours = painted([&](QPainter& painter) { kept.draw(&painter); });
        const QImage qts = painted([&](QPainter& painter) {
            // Only Qt's drawing needs the font set on the painter; the kept layout was given its
            // own when built.
            painter.setFont(c.font);
            painter.drawText(c.rect, Qt::AlignLeft | Qt::AlignVCenter | (c.wrap ? Qt::TextWordWrap : 0),
                             c.text);
        });
        EXPECT_EQ(ours, qts);
    }
}

} // namespace
} // namespace tepali
