/*
 * Lays out the papers handed to customers or couriers: the plain sale note, the electronic
 * document, the bill before payment and the delivery slip. Ticket and order lines are first turned
 * into one common shape, so that a single routine prints them all. A small wrapper around the
 * builder holds the sections the papers share, and each paper calls them in the order they appear
 * from top to bottom, adding its own rows between them. Optional data decides which rows exist;
 * finish comes last in each paper.
 */
#include "tepali_core/printing/papers/receipt_printout.h"

#include "tepali_core/invoicing/amount_in_words.h"
#include "tepali_core/escpos/paper_text.h"
#include "tepali_core/release/build_settings.h"

namespace tepali {
namespace {

/// One line of sold goods as the papers print it.
struct ItemLine {
    int quantity;
    QString name;
    Money amount;
    QStringList details;
};

// The extra price is added only when it is above zero, so a free option prints as its bare name.
QString optionDetail(const SelectedOption& option) {
    const QString name = paperText(option.optionName());
    return option.extraPrice() > Money::zero ? name + QStringLiteral(" +") + paperAmount(option.extraPrice())
                                             : name;
}

QList<ItemLine> ticketLines(const Ticket& ticket) {
    QList<ItemLine> lines;
    for (const TicketItem& item : ticket.activeItems()) {
        ItemLine line{item.quantity(), paperText(item.name()), item.originalTotal(), {}};
        for (const SelectedOption& option : item.selections()) {
            line.details.append(optionDetail(option));
        }
        lines.append(line);
    }
    return lines;
}

// The amount is the unit total times the quantity: 3 units at 12.50 print as 37.50. The customer's
// note follows the options as the last detail, set in quotation marks so it is not taken for an
// option.
QList<ItemLine> orderLines(const DeliveryOrder& order) {
    QList<ItemLine> lines;
    for (const QrOrderLine& orderLine : order.lines()) {
        ItemLine line{orderLine.quantity(),
                      paperText(orderLine.name()),
                      orderLine.unitTotal() * orderLine.quantity(),
                      {}};
        for (const SelectedOption& option : orderLine.options()) {
            line.details.append(optionDetail(option));
        }
        if (orderLine.note()) {
            line.details.append(u'«' + paperText(*orderLine.note()) + u'»');
        }
        lines.append(line);
    }
    return lines;
}

// Appends sections to one builder, so the order of the calls is the order on the paper. The
// builder is a public member because the papers also write rows of their own between the shared
// sections and must finish it themselves.
class SalePaper {
public:
    explicit SalePaper(const PrinterConfig& printer)
        : paper(printer.codePage(), printer.width()) {}

    void header(const ReceiptHeader& header) {
        // Without a logo the paper starts straight with the name. The dots are read through a
        // callback that refers to the logo inside the header, with "[logo]" standing for it in the
        // text layout.
        if (header.logo()) {
            const ReceiptLogo& logo = *header.logo();
            paper.raster(
                logo.width(), logo.height(), [&logo](int x, int y) { return logo.isDark(x, y); },
                QStringLiteral("[logo]"), 24);
        }
        paper.text(paperText(header.name()), PrintAlign::center, true, PrintSize::tall);
        centredIf(QString(), header.legalName());
        centredIf(QStringLiteral("RUC "), header.ruc());
        centredIf(QString(), header.address());
        centredIf(QStringLiteral("Tel. "), header.phone());
        paper.divider();
    }

    // An absent text drops the whole row, prefix included, so no bare "RUC" or "Tel." is ever
    // printed.
    void centredIf(const QString& prefix, const std::optional<QString>& text) {
        if (text) {
            paper.text(prefix + paperText(*text), PrintAlign::center);
        }
    }

    // Kept apart from footer because electronic documents print the business's own text but must
    // not carry the statement that the paper is no proof of payment.
    void footerText(const ReceiptHeader& header) {
        if (header.footer()) {
            paper.text(paperParagraph(*header.footer()), PrintAlign::center);
        }
    }

    void footer(const ReceiptHeader& header) {
        paper.divider();
        footerText(header);
        paper.text(QStringLiteral("No es comprobante de pago"), PrintAlign::center);
    }

    // A ticket without an order number shows just the place, with no separator in front of it.
    void orderLine(const Ticket& ticket, const QString& place, bool bold = false) {
        const QString where = paperText(place);
        paper.text(ticket.orderNumber() ? QStringLiteral("Pedido ") + paperText(*ticket.orderNumber()) +
                                              QStringLiteral(" · ") + where
                                        : where,
                   PrintAlign::left, bold);
    }

    // Draws the dividers above and below the lines itself, so callers should not add their own
    // around it.
    void items(const QList<ItemLine>& lines) {
        paper.divider();
        for (const ItemLine& line : lines) {
            paper.pair(QString::number(line.quantity) + QStringLiteral(" x ") + line.name,
                       paperAmount(line.amount));
            for (const QString& detail : line.details) {
                paper.text(QStringLiteral("   ") + detail);
            }
        }
        paper.divider();
    }

    // The subtotal only makes sense next to a discount, so both rows print together or not at all.
    // An amount of 5.00 prints as "-5.00".
    void discount(const Receipt& receipt) {
        if (const auto& discount = receipt.discount()) {
            paper.pair(QStringLiteral("Subtotal"), paperAmount(receipt.subtotal()));
            paper.pair(paperText(discount->name()), u'-' + paperAmount(discount->amount()));
        }
    }

    void total(Money amount) { paper.pair(QStringLiteral("TOTAL"), amount.format(), true, PrintSize::tall); }

    void payments(const QList<Payment>& payments) {
        // Returning before the divider keeps an unpaid sale from ending its total with a stray
        // rule.
        if (payments.isEmpty()) {
            return;
        }
        paper.divider();
        for (const Payment& payment : payments) {
            paper.pair(paperText(payment.method().name()), paperAmount(payment.amount()));
            // Received and returned money is shown only for cash that needed change. A cash
            // payment with 3.50 of change adds both rows; one paid exactly, or by another method,
            // adds neither.
            if (payment.method().isCash() && payment.received() && payment.change() > Money::zero) {
                paper.pair(QStringLiteral("  Recibido"), paperAmount(*payment.received()));
                paper.pair(QStringLiteral("  Vuelto"), paperAmount(payment.change()), true);
            }
        }
    }

    void banner(const QString& text, PrintSize size = PrintSize::tall) {
        paper.text(text, PrintAlign::center, true, size);
    }

    // Joins only the parts that are known, so a copy without time or name prints "Copia" alone,
    // and one with a name only prints "Copia · name" with a single separator.
    void copyLine(const std::optional<ReceiptCopy>& copy) {
        if (!copy) {
            return;
        }
        QStringList parts{QStringLiteral("Copia")};
        if (copy->at) {
            parts.append(paperDateTime(*copy->at));
        }
        if (copy->by) {
            parts.append(paperText(*copy->by));
        }
        paper.text(parts.join(QStringLiteral(" · ")), PrintAlign::center);
    }

    EscPosBuilder paper;
};

// Boleta leaves the switch and uses the final return, so each path returns a value. With no
// default case, compilers can warn when a new kind is added and not handled here.
QString printedName(ElectronicDocumentKind kind) {
    switch (kind) {
    case ElectronicDocumentKind::factura:
        return QStringLiteral("Factura Electrónica");
    case ElectronicDocumentKind::creditNote:
        return QStringLiteral("Nota de Crédito Electrónica");
    case ElectronicDocumentKind::boleta:
        break;
    }
    return QStringLiteral("Boleta de Venta Electrónica");
}

/// The stored rate as people write it: "18.00" shows as "18", "18.50" as "18.5".
QString rateText(QString rate) {
    // Zeros are trimmed only after a decimal point; without this test a rate of "10" would become
    // "1". "18.00" loses both zeros, and then the point that is left at the end.
    if (rate.contains(u'.')) {
        while (rate.endsWith(u'0')) {
            rate.chop(1);
        }
        if (rate.endsWith(u'.')) {
            rate.chop(1);
        }
    }
    return rate;
}

bool readsAsZero(const std::optional<QString>& rate) {
    bool ok = false;
    const double value = rate ? rate->trimmed().toDouble(&ok) : 1.0;
    return ok && value == 0.0;
}

// Any one of the three signs is enough, as the sale and its document can be voided separately.
bool isVoided(const ClosedSale& sale, const ElectronicDocument& document) {
    return sale.receipt().status() == ReceiptStatus::voided ||
           document.status() == ElectronicDocumentStatus::voided || document.voidState() == u"done";
}

} // namespace

// Prints the plain sale note from the closed sale. Both banners may appear on the same paper,
// since being a copy and being voided are tested separately. The line saying who made the copy
// goes below the footer, far from the banner at the top.
EscPosBuilder ReceiptPrintout::receipt(const ClosedSale& sale, const ReceiptHeader& header,
                                       const PrinterConfig& printer, const QString& cashier,
                                       const QString& place, const std::optional<ReceiptCopy>& copy) {
    const Receipt& receipt = sale.receipt();
    SalePaper paper(printer);
    paper.header(header);
    paper.paper.text(QStringLiteral("NOTA DE VENTA ") + receipt.number().format(), PrintAlign::left, true,
                     PrintSize::tall);
    if (copy) {
        paper.banner(QStringLiteral("*** COPIA ***"));
    }
    if (receipt.status() == ReceiptStatus::voided) {
        paper.banner(QStringLiteral("*** ANULADO ***"));
    }
    paper.paper.text(QStringLiteral("Fecha: ") + paperDateTime(receipt.createdAt()));
    paper.orderLine(sale.ticket(), place);
    paper.paper.text(QStringLiteral("Cobró: ") + paperText(cashier));
    paper.items(ticketLines(sale.ticket()));
    paper.discount(receipt);
    paper.total(receipt.total());
    paper.payments(sale.payments());
    paper.footer(header);
    paper.copyLine(copy);
    paper.paper.finish(printer.cut());
    return paper.paper;
}

// Prints the electronic document in its long form: title and number, customer, lines, tax, amount
// in words, QR code and legal notes. Amounts of the document come first and the receipt fills in
// where they are absent. Number, customer, tax and hash may all be missing, and the paper still
// prints.
EscPosBuilder ReceiptPrintout::electronic(const ClosedSale& sale, const ElectronicDocument& document,
                                          const ReceiptHeader& header, const PrinterConfig& printer,
                                          const QString& cashier, const QString& place,
                                          const std::optional<ReceiptCopy>& copy,
                                          const std::optional<ElectronicDocument>& creditNote) {
    const Receipt& receipt = sale.receipt();
    // This one amount feeds the total row, the amount in words and a QR text built here, so the
    // three agree.
    const Money total = document.total().value_or(receipt.total());
    SalePaper paper(printer);
    EscPosBuilder& out = paper.paper;
    paper.header(header);
    out.text(printedTitleOf(document.kind()), PrintAlign::center, true);
    paper.banner(document.number() ? paperText(*document.number()) : QStringLiteral("SIN NÚMERO"));
    if (copy) {
        paper.banner(QStringLiteral("*** COPIA ***"));
    }
    if (document.isTest()) {
        out.text(QStringLiteral("*** PRUEBA - SIN VALIDEZ ***"), PrintAlign::center, true);
    }
    if (isVoided(sale, document)) {
        paper.banner(QStringLiteral("*** ANULADO ***"));
    }
    out.divider();
    const QDate createdDay = receipt.createdAt().toLocalTime().date();
    // The document may be issued on a later day than the sale. With no issue date, or the same
    // local day, the time of the sale is printed in full. A sale of 7 March issued on 8 March
    // shows only "08/03/2026", because the clock of the sale would not belong to that day.
    const auto& issued = document.issueDate();
    out.text(QStringLiteral("Emisión: ") +
             (!issued || issued->toLocalTime().date() == createdDay
                  ? paperDateTime(receipt.createdAt())
                  : issued->toLocalTime().date().toString(QStringLiteral("dd/MM/yyyy"))));
    if (const auto& customer = document.customer()) {
        out.text(QStringLiteral("Cliente: ") + paperText(customer->name()));
        out.text(labelOf(customer->docType()) + QStringLiteral(": ") + paperText(customer->docNumber()));
        if (customer->address()) {
            out.text(QStringLiteral("Dirección: ") + paperText(*customer->address()));
        }
    }
    paper.orderLine(sale.ticket(), place);
    out.text(QStringLiteral("Venta ") + receipt.number().format() + QStringLiteral(" · Cobró: ") +
             paperText(cashier));
    paper.items(ticketLines(sale.ticket()));
    paper.discount(receipt);
    // A zero rate hides both tax rows. Otherwise each row prints only if its own amount is known,
    // so a missing figure is left out and not shown as 0.00.
    if (!readsAsZero(document.igvRate())) {
        if (document.taxable()) {
            out.pair(QStringLiteral("Op. gravada"), paperAmount(*document.taxable()));
        }
        if (document.igv()) {
            // A stored "18.00" gives "IGV 18 %"; with no rate the label is just "IGV".
            const QString rate = document.igvRate()
                                     ? u' ' + paperText(rateText(*document.igvRate())) + QStringLiteral(" %")
                                     : QString();
            out.pair(QStringLiteral("IGV") + rate, paperAmount(*document.igv()));
        }
    }
    paper.total(total);
    out.text(QStringLiteral("SON: ") + AmountInWords::soles(total));
    if (document.kind() == ElectronicDocumentKind::factura) {
        out.text(QStringLiteral("Forma de pago: Contado"));
    }
    paper.payments(sale.payments());
    out.divider();
    // The receipt's creation time and the total are passed as fallbacks for a document that lacks
    // its own date or total.
    out.qr(qrText(document, header, receipt.createdAt(), total));
    if (document.hash()) {
        out.text(QStringLiteral("Resumen: ") + paperText(*document.hash()), PrintAlign::center);
    }
    out.text(QStringLiteral("Representación impresa de la ") + printedName(document.kind()),
             PrintAlign::center);
    out.text(QStringLiteral("Puede consultar en: ") + BuildSettings::invoiceLookup(), PrintAlign::center);
    out.text(QStringLiteral("Autorizado con Resolución N°") + BuildSettings::invoiceAuthorisation() +
                 QStringLiteral("/SUNAT"),
             PrintAlign::center);
    paper.footerText(header);
    // A credit note that has no number yet cannot be cited, so the row waits until it has one.
    if (creditNote && creditNote->number()) {
        out.text(QStringLiteral("Anulado con la nota de crédito ") + paperText(*creditNote->number()),
                 PrintAlign::center);
    }
    paper.copyLine(copy);
    out.finish(printer.cut());
    // The reference points into the local wrapper, but the return type is a value, so the builder
    // is copied out before the wrapper is destroyed.
    return out;
}

// Gives the text of the QR code: the one stored with the document, unchanged, or else one built
// from the fields at hand.
QString ReceiptPrintout::qrText(const ElectronicDocument& document, const ReceiptHeader& header,
                                const QDateTime& createdAt, Money total) {
    if (document.qrText()) {
        return *document.qrText();
    }
    const QString number = document.number().value_or(QString());
    // Splits at the first dash: "B001-000123" gives "B001" and "000123". Without a dash the whole
    // number goes in the first part and the second stays empty, so later fields keep their
    // positions.
    const qsizetype dash = number.indexOf(u'-');
    const auto& customer = document.customer();
    const QDate issued = (document.issueDate() ? *document.issueDate() : createdAt).toLocalTime().date();
    // Position gives each field its meaning, so absent values need a placeholder: "0.00" for the
    // tax, "-" for the customer's document type and number, an empty text elsewhere. The empty
    // last entry makes join end the text with a separator.
    return QStringList{
        header.ruc().value_or(QString()),
        sunatTypeOf(document.kind()),
        dash < 0 ? number : number.left(dash),
        dash < 0 ? QString() : number.mid(dash + 1),
        document.igv() ? document.igv()->toInput() : QStringLiteral("0.00"),
        document.total().value_or(total).toInput(),
        issued.toString(QStringLiteral("yyyy-MM-dd")),
        customer ? codeOf(customer->docType()) : QStringLiteral("-"),
        customer ? customer->docNumber() : QStringLiteral("-"),
        document.hash().value_or(QString()),
        QString(),
    }
        .join(u'|');
}

// Works from the ticket alone, as there is no receipt yet: it shows no payments and no receipt
// number, and takes the total from the ticket. The time is passed in by the caller.
EscPosBuilder ReceiptPrintout::preBill(const Ticket& ticket, const ReceiptHeader& header,
                                       const PrinterConfig& printer, const QString& place,
                                       const QString& waiter, const QDateTime& printedAt) {
    SalePaper paper(printer);
    paper.header(header);
    paper.paper.text(QStringLiteral("PRECUENTA"), PrintAlign::center, true, PrintSize::big);
    paper.orderLine(ticket, place, true);
    paper.paper.text(QStringLiteral("Fecha: ") + paperDateTime(printedAt));
    paper.paper.text(QStringLiteral("Atendió: ") + paperText(waiter));
    paper.items(ticketLines(ticket));
    paper.total(ticket.total());
    paper.footer(header);
    paper.paper.finish(printer.cut());
    return paper.paper;
}

// Prints the slip that goes with a delivery or pickup order. The caller decides the payment text
// and the amount to collect; this method does not work them out from the order. Unlike the sale
// papers, it ends without the business's footer.
EscPosBuilder ReceiptPrintout::deliverySlip(const DeliveryOrder& order, const ReceiptHeader& header,
                                            const PrinterConfig& printer, const QString& payment,
                                            const std::optional<Money>& toCollect,
                                            const std::optional<QString>& receiptRef,
                                            const QDateTime& printedAt) {
    // Gates the address, the reference and the map code, so a pickup slip omits them even when the
    // order holds them.
    const bool delivery = order.fulfillment() == DeliveryFulfillment::delivery;
    SalePaper paper(printer);
    EscPosBuilder& out = paper.paper;
    paper.header(header);
    out.text((delivery ? QStringLiteral("DELIVERY ") : QStringLiteral("RECOJO ")) + paperText(order.number()),
             PrintAlign::center, true, PrintSize::big);
    out.text(QStringLiteral("Fecha: ") + paperDateTime(printedAt));
    if (receiptRef) {
        out.text(QStringLiteral("Recibo: ") + paperText(*receiptRef));
    }
    out.divider();
    out.text(QStringLiteral("Cliente: ") + paperText(order.customer()), PrintAlign::left, true);
    // The phone is a plain text, not an optional, so emptiness is what marks it as absent.
    if (!order.phone().isEmpty()) {
        out.text(QStringLiteral("Cel.: ") + paperText(order.phoneText()), PrintAlign::left, true);
    }
    if (delivery && order.address()) {
        out.text(QStringLiteral("Dirección: ") + paperText(*order.address()), PrintAlign::left, true);
    }
    if (delivery && order.reference()) {
        out.text(QStringLiteral("Ref.: ") + paperText(*order.reference()));
    }
    if (order.note()) {
        out.text(QStringLiteral("Nota: ") + paperText(*order.note()));
    }
    paper.items(orderLines(order));
    paper.total(order.total());
    out.text(QStringLiteral("Pago: ") + paperText(payment));
    out.divider();
    // No value means paid. An amount of zero is still a value and would print "COBRAR", so callers
    // must pass no value for a paid order.
    paper.banner(toCollect ? QStringLiteral("COBRAR ") + toCollect->format() : QStringLiteral("PAGADO"));
    // The map code comes last, set off by its own divider, and is skipped when the order has no
    // location.
    if (delivery && order.location()) {
        out.divider();
        out.text(QStringLiteral("Ubicación del cliente (escanea):"), PrintAlign::center);
        out.qr(order.location()->mapUrl());
    }
    out.finish(printer.cut());
    return out;
}

} // namespace tepali
