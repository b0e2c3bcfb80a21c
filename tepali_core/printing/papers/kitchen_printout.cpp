/*
 * Writes the kitchen's order slip, the notice of cancelled lines and the printer test page. Each
 * paper starts from a fresh builder set to the printer's code page and width, is filled from top
 * to bottom in the order of the calls, and is closed by finish with the printer's cut setting. The
 * order and the notice share the heading and the line layout, so a change there shows on both.
 */
#include "tepali_core/printing/papers/kitchen_printout.h"

#include "tepali_core/escpos/paper_text.h"

namespace tepali {
namespace {

EscPosBuilder builderFor(const PrinterConfig& config) {
    return EscPosBuilder(config.codePage(), config.width());
}

// The caller picks the time: an order shows when it was sent, a notice when the lines were voided.
void heading(EscPosBuilder& paper, const KitchenOrder& order, const QDateTime& at) {
    paper.text(paperText(order.label()).toUpper(), PrintAlign::left, true, PrintSize::big);
    paper.pair(QStringLiteral("Pedido ") + paperText(order.orderNumber()), paperClock(at), true);
}

void kitchenLine(EscPosBuilder& paper, const KitchenItem& item) {
    paper.text(QString::number(item.quantity()) + QStringLiteral(" x ") + paperText(item.name()),
               PrintAlign::left, true, PrintSize::tall);
    // Options and the note are indented under their item; the note is bold so that it stands out
    // from the options.
    for (const QString& option : item.options()) {
        paper.text(QStringLiteral("    ") + paperText(option));
    }
    if (item.note()) {
        paper.text(QStringLiteral("    Nota: ") + paperText(*item.note()), PrintAlign::left, true);
    }
}

} // namespace

EscPosBuilder KitchenPrintout::order(const KitchenOrder& order, const PrinterConfig& config,
                                     const std::optional<QDateTime>& reprintAt) {
    EscPosBuilder paper = builderFor(config);
    if (reprintAt) {
        paper.text(QStringLiteral("*** REIMPRESIÓN ") + paperClock(*reprintAt) + QStringLiteral(" ***"),
                   PrintAlign::center, true);
    }
    heading(paper, order, order.sentAt());
    // The row is left out when there is neither a sender nor an addition. With just one of them
    // the other side is an empty text, so "ADICIONAL" stays at the right edge even without a name.
    if (order.sentByName() || order.isAddition()) {
        const QString sender =
            order.sentByName() ? QStringLiteral("Mozo: ") + paperText(*order.sentByName()) : QString();
        paper.pair(sender, order.isAddition() ? QStringLiteral("ADICIONAL") : QString(), order.isAddition());
    }
    paper.divider();
    // Voided lines are skipped here; if all are voided, the two dividers print with nothing
    // between them.
    for (const KitchenItem& item : order.activeItems()) {
        kitchenLine(paper, item);
    }
    paper.divider();
    paper.finish(config.cut());
    return paper;
}

EscPosBuilder KitchenPrintout::voided(const KitchenOrder& order, const QSet<QString>& itemIds,
                                      const PrinterConfig& config, const QDateTime& voidedAt) {
    EscPosBuilder paper = builderFor(config);
    paper.text(QStringLiteral("*** ANULACIÓN ***"), PrintAlign::center, true, PrintSize::big);
    heading(paper, order, voidedAt);
    paper.text(QStringLiteral("No preparar:"), PrintAlign::left, true);
    paper.divider();
    // Goes through all items, not just the active ones, because the lines to announce may already
    // be marked voided. Walking the order instead of the set keeps the order's sequence; ids it
    // does not hold are ignored.
    for (const KitchenItem& item : order.items()) {
        if (itemIds.contains(item.id())) {
            kitchenLine(paper, item);
        }
    }
    paper.divider();
    paper.finish(config.cut());
    return paper;
}

EscPosBuilder KitchenPrintout::test(const PrinterConfig& config, const QDateTime& now,
                                    const QString& deviceName) {
    EscPosBuilder paper = builderFor(config);
    paper.text(QStringLiteral("Tepali"), PrintAlign::center, true, PrintSize::big);
    paper.text(QStringLiteral("Impresión de prueba"), PrintAlign::center, true);
    paper.divider();
    paper.text(QStringLiteral("Impresora: ") + paperText(config.name()));
    paper.text(QStringLiteral("Dirección: ") + paperText(config.address()));
    paper.text(QStringLiteral("Papel: ") + label(config.width()) + QStringLiteral(" · ") +
               label(config.codePage()));
    paper.text(config.cut() ? QStringLiteral("Corte automático: sí")
                            : QStringLiteral("Corte automático: no (corta a mano)"));
    paper.text(QStringLiteral("Equipo: ") + paperText(deviceName));
    paper.text(QStringLiteral("Hora: ") + paperClock(now));
    paper.divider();
    // Prints accented letters and signs so that a wrong character set shows at once on paper.
    paper.text(QStringLiteral("Tildes: áéíóú ÁÉÍÓÚ ñ Ñ ¿? ¡!"));
    paper.text(QStringLiteral("Si ves signos raros en esta línea, elige «Sin tildes»."));
    paper.finish(config.cut());
    return paper;
}

} // namespace tepali
