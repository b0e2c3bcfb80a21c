/*
 * Lays out a cash session report from top to bottom on one EscPosBuilder and returns it finished.
 * Whether the session is open decides the title, the closing details and the signature; the
 * figures come ready from CashReport, and nothing is added up here. The sequence of calls is the
 * sequence on paper, so moving a block moves it on the receipt. Sections with nothing to tell,
 * such as refunds or movements, are left out.
 */
#include "tepali_core/printing/papers/cash_report_printout.h"

#include "tepali_core/escpos/paper_text.h"

namespace tepali {
namespace {

/// The amount without its sign, as the report's columns show it.
QString amount(Money money) {
    // Dropping the sign lets callers put their own in front without ever printing two.
    return paperAmount(money < Money::zero ? -money : money);
}

QString minus(Money money) {
    return u'-' + amount(money);
}

QString shortDate(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("dd/MM HH:mm"));
}

} // namespace

EscPosBuilder CashReportPrintout::build(const QString& deviceName, const QDateTime& printedAt,
                                        const QString& printedBy, const PrinterConfig& printer,
                                        const CashReport& report) {
    EscPosBuilder paper(printer.codePage(), printer.width());
    // Closing name, time and signature are used only when this is false, even if the report
    // carries them.
    const bool open = report.isOpen();
    paper.text(open ? QStringLiteral("REPORTE DE CAJA") : QStringLiteral("CIERRE DE CAJA"),
               PrintAlign::center, true, PrintSize::big);
    if (open) {
        paper.text(QStringLiteral("Caja abierta: reporte parcial"), PrintAlign::center);
    }
    paper.text(QStringLiteral("Abrió: ") + paperText(report.openedByName()));
    paper.text(QStringLiteral("  ") + paperDateTime(report.openedAt()));
    if (!open && report.closedByName()) {
        paper.text(QStringLiteral("Cerró: ") + paperText(*report.closedByName()));
    }
    if (!open && report.closedAt()) {
        paper.text(QStringLiteral("  ") + paperDateTime(*report.closedAt()));
    }
    paper.divider();

    paper.text(QStringLiteral("EFECTIVO"), PrintAlign::left, true);
    paper.pair(QStringLiteral("Efectivo inicial"), amount(report.openingCash()));
    paper.pair(QStringLiteral("Ventas en efectivo"), amount(report.cashSales()));
    paper.pair(QStringLiteral("Entradas"), u'+' + amount(report.inflows()));
    paper.pair(QStringLiteral("Salidas"), minus(report.outflows()));
    // The two refund rows appear only when above zero, unlike inflows and outflows, which are
    // printed even at zero.
    if (report.ownCashRefunds() > Money::zero) {
        paper.pair(QStringLiteral("Devoluciones"), minus(report.ownCashRefunds()));
    }
    if (report.previousCashRefunds() > Money::zero) {
        paper.pair(QStringLiteral("Dev. cajas anteriores"), minus(report.previousCashRefunds()));
    }
    paper.divider();
    // Totals that may be negative use format(), since amount() would hide the sign.
    paper.pair(QStringLiteral("ESPERADO"), report.expectedCash().format(), true, PrintSize::tall);
    if (report.countedCash()) {
        paper.pair(QStringLiteral("Contado"), report.countedCash()->format());
        // The difference is read without a check of its own, so the report must have one whenever
        // it has counted cash.
        paper.pair(QStringLiteral("DIFERENCIA"), CashReport::differenceLabel(*report.difference()), true);
    }
    paper.divider();

    paper.text(QStringLiteral("VENTAS"), PrintAlign::left, true);
    paper.pair(QStringLiteral("Recibos"), report.receiptsLabel());
    paper.pair(QStringLiteral("Efectivo"), amount(report.cashSales()));
    for (const CashReportLine& line : report.salesLines()) {
        paper.pair(paperText(line.name), amount(line.amount));
    }
    paper.pair(QStringLiteral("Total vendido"), amount(report.totalSales()), true);
    // Without refunds the net would repeat the total sold, so the whole block, NETO included, is
    // skipped.
    if (report.totalRefunds() > Money::zero) {
        if (report.ownCashRefunds() > Money::zero) {
            paper.pair(QStringLiteral("Devuelto en efectivo"), minus(report.ownCashRefunds()));
        }
        for (const CashReportLine& line : report.ownOtherRefunds()) {
            paper.pair(QStringLiteral("Devuelto por ") + paperText(line.name), minus(line.amount));
        }
        // This total covers refunds of earlier sessions by any method, while the row of the same
        // name under EFECTIVO takes the cash ones only.
        if (report.previousRefundsTotal() > Money::zero) {
            paper.pair(QStringLiteral("Dev. cajas anteriores"), minus(report.previousRefundsTotal()));
        }
        paper.pair(QStringLiteral("NETO"), report.netSales().format(), true, PrintSize::tall);
    }

    // Itemises the earlier sessions' refunds one receipt at a time, with the method below and the
    // time when known.
    if (!report.previousRefunds().isEmpty()) {
        paper.divider();
        paper.text(QStringLiteral("DEVOLUCIONES DE CAJAS ANTERIORES"), PrintAlign::left, true);
        for (const CashReportRefund& refund : report.previousRefunds()) {
            paper.pair(paperText(refund.receipt), minus(refund.amount));
            paper.text(QStringLiteral("  ") + paperText(refund.method) +
                       (refund.at ? QStringLiteral(" · ") + shortDate(*refund.at) : QString()));
        }
    }
    if (!report.movements().isEmpty()) {
        paper.divider();
        paper.text(QStringLiteral("MOVIMIENTOS"), PrintAlign::left, true);
        for (const CashReportMovement& movement : report.movements()) {
            const bool in = movement.kind == CashMovementKind::cashIn;
            // The sign comes from the kind of movement, not from the stored amount: a cash-in of
            // 20 gets a plus, anything else a minus.
            paper.pair((movement.at ? shortDate(*movement.at) + u' ' : QString()) +
                           (in ? QStringLiteral("Entrada") : QStringLiteral("Salida")),
                       (in ? u'+' : u'-') + amount(movement.amount));
            paper.text(QStringLiteral("  ") + paperText(movement.reason));
            paper.text(QStringLiteral("  ") + paperText(movement.workerName));
        }
    }
    if (report.hasLateSales()) {
        paper.divider();
        paper.text(QStringLiteral("Llegaron ventas cobradas sin conexión después del cierre."));
    }

    // Eight characters shorter than the paper is wide, so the centred line keeps a margin: 48
    // characters per line give 40 underscores.
    const QString signatureLine(charsPerLine(printer.width()) - 8, u'_');
    if (!open && report.closingSignature()) {
        paper.feed(1);
        // The signature takes three quarters of the printable width. Multiplying before dividing
        // keeps the whole-number result exact: 576 dots give 432.
        const BitImage signature = report.closingSignature()->toBitmap(paper.dotsPerLine() * 3 / 4);
        paper.raster(
            signature.width(), signature.height(),
            [&signature](int x, int y) { return signature.isDark(x, y); }, QStringLiteral("[firma]"));
    } else {
        // With no signature to print, three blank lines leave room to sign by hand.
        paper.feed(3);
    }
    paper.text(signatureLine, PrintAlign::center);
    // On an open report, or a closed one without a closing name, the person who opened the session
    // is named as handing over.
    paper.text(QStringLiteral("Entrega: ") +
                   paperText(!open && report.closedByName() ? *report.closedByName() : report.openedByName()),
               PrintAlign::center);
    paper.feed(3);
    paper.text(signatureLine, PrintAlign::center);
    paper.text(QStringLiteral("Recibe"), PrintAlign::center);
    paper.divider();
    paper.text(QStringLiteral("Impreso ") + paperDateTime(printedAt) + QStringLiteral(" · ") +
                   paperText(printedBy),
               PrintAlign::center);
    paper.text(QStringLiteral("Equipo: ") + paperText(deviceName), PrintAlign::center);
    // Comes last because it ends the paper, with the cut set for this printer.
    paper.finish(printer.cut());
    return paper;
}

} // namespace tepali
