/*
 * Checks the printed papers by reading them back, either as layout text that is compared with
 * golden copies or searched for lines, or as QR images decoded to their text. The small builders
 * at the top describe one sale whose amounts agree across ticket, receipt, payments and factura,
 * so a change to one has to be carried through to the others and to the expected texts. Most tests
 * alter one input of that sale and look for the line that must appear or vanish. The builders
 * share chargedAt as the moment of the sale, and the date tests are measured against it.
 */
#include "tepali_core/printing/papers/receipt_printout.h"

#include <gtest/gtest.h>

#include "tepali_core/printing/testing/paper_check.h"
#include "tepali_core/printing/testing/qr_reader.h"
#include "tepali_core/release/build_settings.h"

namespace tepali {
namespace {

// The expected texts spell this moment out, as "07/03/2026 13:20" on paper and "2026-03-07" in the
// QR text, so moving it breaks them.
const QDateTime chargedAt(QDate(2026, 3, 7), QTime(13, 20));
const PaymentMethod receiptCash("efectivo", "Efectivo", PaymentKind::cash);
const PaymentMethod yape("yape", "Yape", PaymentKind::yape);

PrinterConfig receiptPrinter(PaperWidth width) {
    // The test:: qualifier is needed: without it the name would resolve to this wrapper, which
    // would then call itself without end.
    return test::receiptPrinter(width);
}

ReceiptHeader header() {
    QByteArray bits(2 * 8, '\0');
    // A row of 16 pixels takes two bytes, so row * 2 is the first byte of each row. Half of that
    // byte is set and the second byte stays zero, which gives a vertical bar along one part of the
    // logo.
    for (int row = 0; row < 8; ++row) {
        bits[row * 2] = char(0xF0);
    }
    return ReceiptHeader::fromBusiness({
        {"name", " Doña Pepa Cevichería "},
        {"receipt_legal_name", "Inversiones Doña Pepa S.A.C."},
        {"receipt_ruc", "20607531189"},
        {"receipt_address", "Av. Larco 1234, Miraflores"},
        {"receipt_phone", "01 445 6789"},
        {"receipt_footer", "¡Gracias por su visita!"},
        {"receipt_logo", ReceiptLogo(16, 8, bits).toJson()},
    });
}

SelectedOption receiptOption(const char* name, qint64 extraCents) {
    // The one name fills two arguments in a row. fromUtf8 keeps accented letters intact, whatever
    // the platform's local encoding is.
    return SelectedOption("m1", "Extras", QString::fromUtf8(name), QString::fromUtf8(name),
                          Money(extraCents));
}

// The amounts add up to the receipt below: (25.00 + 2.00 + 0.00) x 2 = 54.00 for the first item,
// plus 12.50 for the second, makes 66.50. The voided ceviche of 30.00 stays out of that sum. Pass
// nullopt to get a ticket without an order number.
Ticket ticket(std::optional<QString> orderNumber = QStringLiteral("A-17")) {
    return Ticket({.id = "t1",
                   .items = {TicketItem({.id = "i1",
                                         .productId = "p1",
                                         .name = "Lomo saltado",
                                         .unitPrice = Money(2500),
                                         .quantity = 2,
                                         .selections = {receiptOption("Huevo frito", 200),
                                                        receiptOption("Sin cebolla", 0)},
                                         .note = QStringLiteral("bien cocido"),
                                         .status = ItemStatus::sent}),
                             TicketItem({.id = "i2",
                                         .productId = "p2",
                                         .name = "Chicha morada 1 litro con hielo aparte",
                                         .unitPrice = Money(1250),
                                         .status = ItemStatus::sent}),
                             TicketItem({.id = "i3",
                                         .productId = "p3",
                                         .name = "Ceviche",
                                         .unitPrice = Money(3000),
                                         .status = ItemStatus::voided})},
                   .tableIds = {"m4"},
                   .orderNumber = std::move(orderNumber)});
}

// The total is what remains after the discount: 66.50 from the ticket less 6.50 gives 60.00.
// Changing an item price means changing this total, the payments and the factura too.
Receipt receipt(ReceiptStatus status = ReceiptStatus::issued) {
    return Receipt({.id = "r1",
                    .number = ReceiptNumber("B01", 257),
                    .ticketId = "t1",
                    .total = Money(6000),
                    .workerId = "w1",
                    .createdAt = chargedAt,
                    .status = status,
                    .discount = AppliedDiscount("d1", "Cliente frecuente", Money(650), "w1")});
}

// The payments cover the 60.00 exactly, 20.00 by Yape and 40.00 in cash. The cash part was paid
// with 50.00, so this sale has 10.00 of change to show. The status reaches the receipt alone; the
// ticket is marked as paid even when the receipt is voided.
ClosedSale sale(ReceiptStatus status = ReceiptStatus::issued) {
    return ClosedSale("s1", {Payment(yape, Money(2000)), Payment(receiptCash, Money(4000), Money(5000))},
                      receipt(status), ticket().markPaid());
}

// Taxable amount and IGV add up to the total, 50.85 + 9.15 = 60.00, which is 60.00 / 1.18 rounded
// to cents. The customer's RUC differs from the business's in header(), so a mix-up of the two
// shows in the QR text.
ElectronicDocument::Fields facturaFields() {
    return {.id = "e1",
            .receiptId = "r1",
            .ticketId = "t1",
            .kind = ElectronicDocumentKind::factura,
            .status = ElectronicDocumentStatus::accepted,
            .createdAt = chargedAt,
            .customer = CustomerSnapshot(CustomerDocType::ruc, "20100070970", "Supermercados Peruanos S.A.",
                                         QStringLiteral("Calle Morelli 181, San Borja")),
            .number = QStringLiteral("F001-00000123"),
            .total = Money(6000),
            .igv = Money(915),
            .taxable = Money(5085),
            .igvRate = QStringLiteral("18.00"),
            .issueDate = chargedAt,
            .hash = QStringLiteral("abc123=")};
}

/// The factura of the sale with one change.
ElectronicDocument factura(const std::function<void(ElectronicDocument::Fields&)>& change = {}) {
    ElectronicDocument::Fields fields = facturaFields();
    // The change is applied to the fields before the document is built from them. The default
    // argument is an empty std::function, and calling that would throw, hence the test.
    if (change) {
        change(fields);
    }
    return ElectronicDocument(fields);
}

// The total matches the products: 2 x (18.00 + 1.50) + 6.00 = 45.00. Address, reference and
// location are present whatever the fulfillment is, so a pickup order built here still carries
// them.
DeliveryOrder delivery(const char* fulfillment = "delivery") {
    return DeliveryOrder::fromJson({
        {"id", "d1"},
        {"numero", "57"},
        {"estado", "accepted"},
        {"entrega", fulfillment},
        {"pago", "yape"},
        {"total_cents", 4500},
        {"cliente", "Ana Quispe"},
        {"celular", "987654321"},
        {"direccion", "Jr. Huallaga 345, dpto. 201, Cercado de Lima"},
        {"referencia", "Frente al parque"},
        {"ubicacion", {{"lat", -12.0463741}, {"lng", -77.0427934}}},
        {"nota", "Tocar el timbre dos veces"},
        {"productos", Json::array({{{"producto_id", "p1"},
                                    {"nombre", "Arroz con pollo"},
                                    {"cantidad", 2},
                                    {"precio_cents", 1800},
                                    {"nota", "sin arvejas"},
                                    {"opciones", Json::array({{
                                                     {"modifier_id", "m"},
                                                     {"modifier_name", "Extras"},
                                                     {"option_id", "o"},
                                                     {"option_name", "Papa a la huancaína"},
                                                     {"extra_price_cents", 150},
                                                 }})}},
                                   {{"producto_id", "p2"},
                                    {"nombre", "Inca Kola 500 ml"},
                                    {"cantidad", 1},
                                    {"precio_cents", 600}}})},
        {"fecha", "2026-03-07T18:00:00Z"},
    });
}

/// The text the one QR image of a paper decodes to.
std::optional<QByteArray> qrOf(const EscPosBuilder& paper) {
    for (const PaperBlock& block : paper.blocks()) {
        // The alternative text picks the QR code out from other images, such as a logo. The search
        // stops at the first match, so a paper with two codes would have just the first one read.
        if (const auto* image = std::get_if<PaperImageBlock>(&block);
            image && image->altText() == u"[código QR]") {
            // The reader gets an image three times as large in each direction. The integer
            // division maps every 3 x 3 square back to one dot of the paper image: x of 0, 1 and 2
            // read dot 0, and x of 3 reads dot 1.
            constexpr int scale = 3;
            return test::readQrCode(image->width() * scale, image->height() * scale,
                                    [image](int x, int y) { return image->isDark(x / scale, y / scale); });
        }
    }
    return std::nullopt;
}

TEST(ReceiptPrintoutTest, GoldenPapers) {
    // The papers are built anew for each width, because line breaks and columns depend on it. The
    // width also becomes part of the golden name, as in "receipt_58", so the two layouts don't
    // share one copy.
    for (const PaperWidth width : {PaperWidth::mm58, PaperWidth::mm80}) {
        const QString mm = QString::number(widthMm(width));
        const PrinterConfig config = receiptPrinter(width);
        const struct {
            const char* name;
            EscPosBuilder paper;
        } papers[] = {
            {"receipt", ReceiptPrintout::receipt(sale(), header(), config, "Rosa Huamán", "Mesa 4")},
            {"receipt_voided_copy",
             ReceiptPrintout::receipt(sale(ReceiptStatus::voided), header(), config, "Rosa Huamán", "Mesa 4",
                                      ReceiptCopy{chargedAt.addSecs(3600), QStringLiteral("Luis")})},
            {"electronic",
             ReceiptPrintout::electronic(sale(), factura(), header(), config, "Rosa Huamán", "Mesa 4")},
            {"pre_bill",
             ReceiptPrintout::preBill(ticket(), header(), config, "Mesa 4", "Luis Torres", chargedAt)},
            {"delivery_slip",
             ReceiptPrintout::deliverySlip(delivery(), header(), config, "Yape + Efectivo", Money(2000),
                                           QStringLiteral("B01-000257"), chargedAt)},
        };
        // The layout is compared as text, while paperProblem looks at the built paper itself and
        // answers with an empty string when it finds nothing. The paper's name in the message
        // tells which of the five failed.
        for (const auto& [name, paper] : papers) {
            test::expectGolden(QString::fromUtf8(name) + u'_' + mm, paper.layout());
            EXPECT_EQ(test::paperProblem(paper, true), "") << name;
        }
    }
}

TEST(ReceiptPrintoutTest, ElectronicQrDecodesToTheTaxAuthorityText) {
    // The document number F001-00000123 is split at its dash into series and correlative. Amounts
    // are in cents in the code and become 9.15 and 60.00 here. The 6 is the customer type for a
    // RUC, and the text ends with a separator after the hash.
    const QString expected = "20607531189|01|F001|00000123|9.15|60.00|2026-03-07|6|20100070970|abc123=|";
    for (const PaperWidth width : {PaperWidth::mm58, PaperWidth::mm80}) {
        const EscPosBuilder paper =
            ReceiptPrintout::electronic(sale(), factura(), header(), receiptPrinter(width), "Rosa", "Mesa 4");
        EXPECT_EQ(qrOf(paper), expected.toUtf8());
    }
    // The stored text differs from what the fields would give, and the total passed next is only
    // 0.01. Getting it back unchanged proves that nothing is recomputed, and the second check
    // proves that the printed image holds the same text.
    const ElectronicDocument stored = factura([](auto& f) { f.qrText = QStringLiteral("20|03|B001|9|x|"); });
    EXPECT_EQ(ReceiptPrintout::qrText(stored, header(), chargedAt, Money(1)), "20|03|B001|9|x|");
    EXPECT_EQ(qrOf(ReceiptPrintout::electronic(sale(), stored, header(), receiptPrinter(PaperWidth::mm58),
                                               "Rosa", "Mesa 4")),
              QByteArray("20|03|B001|9|x|"));
}

// An issue date given as the day alone was dropped, so the sale's day was printed and put in the QR.
TEST(ReceiptPrintoutTest, IssueDateGivenAsTheDayAlone) {
    // The time is printed only when the issue day is the day of the sale, since 13:20 belongs to
    // the sale. Another day, 2026-03-06, stands alone, with or without blanks around it. There is
    // no February 30th, so that case falls back to the sale's date and time. The line break in the
    // expected text makes sure nothing follows the date.
    const struct {
        const char* issueDate;
        const char* printed;
        const char* qrDate;
    } cases[] = {
        {"2026-03-06", "Emisión: 06/03/2026\n", "|2026-03-06|"},
        {" 2026-03-06 ", "Emisión: 06/03/2026\n", "|2026-03-06|"},
        {"2026-03-07", "Emisión: 07/03/2026 13:20\n", "|2026-03-07|"},
        {"2026-02-30", "Emisión: 07/03/2026 13:20\n", "|2026-03-07|"},
    };
    for (const auto& c : cases) {
        const auto document = ElectronicDocument::fromRow({
            {"id", "e1"},
            {"receipt_id", "r1"},
            {"ticket_id", "t1"},
            {"kind", "factura"},
            {"status", "ACCEPTED"},
            {"number", "F001-00000123"},
            {"issue_date", c.issueDate},
        });
        // Has to be an ASSERT: the document is dereferenced below, and an EXPECT would let the
        // test run on with an empty one.
        ASSERT_TRUE(document);
        const QString layout = ReceiptPrintout::electronic(sale(), *document, header(),
                                                           receiptPrinter(PaperWidth::mm80), "Rosa", "Mesa 4")
                                   .layout();
        EXPECT_TRUE(layout.contains(QString::fromUtf8(c.printed))) << c.issueDate << "\n"
                                                                   << layout.toStdString();
        // The row has no total, so the sale's amount is handed in. The separators around the
        // expected date tie the match to one whole field.
        EXPECT_TRUE(ReceiptPrintout::qrText(*document, header(), chargedAt, Money(6000)).contains(c.qrDate))
            << c.issueDate;
    }
}

TEST(ReceiptPrintoutTest, QrTextFallbacks) {
    // Only the ids are set, and the header comes from an empty object. RUC, series, correlative
    // and hash become empty fields, the type is 03, the missing IGV is 0.00 and both customer
    // fields are a dash. The separators remain, so the field positions don't shift.
    ElectronicDocument::Fields bare{.id = "e1", .receiptId = "r1", .ticketId = "t1"};
    const ElectronicDocument unnumbered(bare);
    EXPECT_EQ(ReceiptPrintout::qrText(unnumbered, ReceiptHeader::fromBusiness(Json::object()), chargedAt,
                                      Money(1250)),
              "|03|||0.00|12.50|2026-03-07|-|-||");
    // A number without a dash counts wholly as the series, which leaves the correlative empty
    // between its two separators.
    bare.number = QStringLiteral("B001");
    EXPECT_TRUE(ReceiptPrintout::qrText(ElectronicDocument(bare), header(), chargedAt, Money(1))
                    .startsWith("20607531189|03|B001||"));
}

TEST(ReceiptPrintoutTest, ElectronicOptionalLines) {
    const auto layoutOf = [](const ElectronicDocument& document) {
        return ReceiptPrintout::electronic(sale(), document, header(), receiptPrinter(PaperWidth::mm80),
                                           "Rosa", "Mesa 4")
            .layout();
    };
    // A rate of zero removes both tax lines, even though the IGV and taxable amounts are still set
    // in the fields. An absent rate is a different case, and the IGV line stays.
    const QString zeroRate = layoutOf(factura([](auto& f) { f.igvRate = QStringLiteral("0.00"); }));
    EXPECT_FALSE(zeroRate.contains("Op. gravada"));
    EXPECT_FALSE(zeroRate.contains("IGV"));
    EXPECT_TRUE(layoutOf(factura([](auto& f) { f.igvRate.reset(); })).contains("\nIGV "));
    // The trailing zero of the rate is dropped on paper, so "18.50" is printed as 18.5 %.
    EXPECT_TRUE(
        layoutOf(factura([](auto& f) { f.igvRate = QStringLiteral("18.50"); })).contains("\nIGV 18.5 % "));

    // This issue date does have a time, 13:20 on the day before, yet only the day is printed,
    // because it isn't the day of the sale.
    const QString earlier = layoutOf(factura([](auto& f) { f.issueDate = chargedAt.addDays(-1); }));
    EXPECT_TRUE(earlier.contains("Emisión: 06/03/2026\n")) << earlier.toStdString();
    EXPECT_TRUE(layoutOf(factura()).contains("Emisión: 07/03/2026 13:20\n"));

    EXPECT_TRUE(layoutOf(factura([](auto& f) { f.number.reset(); })).contains("SIN NÚMERO"));
    // The authorisation number is taken from the build settings, so the expected line follows
    // them.
    EXPECT_TRUE(layoutOf(factura()).contains(QStringLiteral("Autorizado con Resolución N°") +
                                             BuildSettings::invoiceAuthorisation() + "/SUNAT"));
    EXPECT_FALSE(layoutOf(factura()).contains("No es comprobante de pago"));
    EXPECT_TRUE(
        layoutOf(factura([](auto& f) { f.voidState = QStringLiteral("done"); })).contains("*** ANULADO ***"));
}

TEST(ReceiptPrintoutTest, ReceiptOptionalLines) {
    // Cash given equals cash due, so there is no change and the "Recibido" line is left out. The
    // ticket has no order number, which leaves the place alone on its line.
    const ClosedSale exactCash("s1", {Payment(receiptCash, Money(6000), Money(6000))}, receipt(),
                               ticket(std::nullopt).markPaid());
    // A RUC of blanks counts as absent: in the layout below the name is followed directly by the
    // rule.
    const ReceiptHeader nameOnly = ReceiptHeader::fromBusiness({{"name", "Pepa"}, {"receipt_ruc", "  "}});
    const QString layout =
        ReceiptPrintout::receipt(exactCash, nameOnly, receiptPrinter(PaperWidth::mm58), "Rosa", "Mesa 4")
            .layout();
    // The 58 mm paper has 32 columns here, so "Pepa" is centred with (32 - 4) / 2 = 14 blanks
    // before it.
    EXPECT_TRUE(layout.startsWith(QString(14, u' ') + "Pepa\n" + QString(32, u'-') + "\nNOTA DE VENTA"))
        << layout.toStdString();
    EXPECT_TRUE(layout.contains("\nMesa 4\n"));
    EXPECT_FALSE(layout.contains("Recibido"));
    EXPECT_FALSE(layout.contains("COPIA"));
    // A name that isn't a text is replaced by a default one instead of raising an error.
    EXPECT_EQ(ReceiptHeader::fromBusiness({{"name", 5}}).name(), "Negocio");
}

TEST(ReceiptPrintoutTest, PickupSlipLeavesOutTheAddress) {
    // The order holds an address, a reference and a location, so it is the fulfillment that
    // removes them and the map code. With nothing to collect the slip says "PAGADO", and without a
    // receipt reference the "Recibo:" line is gone.
    const QString layout =
        ReceiptPrintout::deliverySlip(delivery("pickup"), header(), receiptPrinter(PaperWidth::mm80), "Yape",
                                      std::nullopt, std::nullopt, chargedAt)
            .layout();
    EXPECT_TRUE(layout.contains("RECOJO 57"));
    EXPECT_TRUE(layout.contains("PAGADO"));
    EXPECT_FALSE(layout.contains("Dirección"));
    EXPECT_FALSE(layout.contains("Ref.:"));
    EXPECT_FALSE(layout.contains("[código QR]"));
    EXPECT_FALSE(layout.contains("Recibo:"));
}

TEST(ReceiptPrintoutTest, DeliveryMapQrDecodesToTheMapLink) {
    const EscPosBuilder paper =
        ReceiptPrintout::deliverySlip(delivery(), header(), receiptPrinter(PaperWidth::mm58), "Yape",
                                      std::nullopt, std::nullopt, chargedAt);
    // A second order from the same builder supplies the expected link, so the test doesn't depend
    // on how the link is written. The narrow paper is used, where a code has the least room.
    EXPECT_EQ(qrOf(paper), delivery().location()->mapUrl().toUtf8());
}

TEST(ReceiptPrintoutTest, CustomerTextsCannotSendCommands) {
    // These texts hold ESC (0x1b) and GS (0x1d), the bytes that begin ESC/POS commands, along with
    // line breaks and other control characters. Some literals are split because a hex escape takes
    // in every hex digit after it: "\x1bE" in one piece would be read as a single, too large
    // character.
    const DeliveryOrder order = DeliveryOrder::fromJson({{"id", "d1"},
                                                         {"numero", "5\x1b@"},
                                                         {"cliente", "Ana\x1d"
                                                                     "V\x42"},
                                                         {"direccion", "Calle 1\nPAGADO\x1b"
                                                                       "E"},
                                                         {"nota", "\x1b"
                                                                  "d\x09x"},
                                                         {"celular", "9\r\n8"},
                                                         {"productos", Json::array({{
                                                                           {"producto_id", "p"},
                                                                           {"nombre", "Té\x1bt\x10"},
                                                                           {"cantidad", 1},
                                                                           {"precio_cents", 100},
                                                                           {"nota", "a\x7f"},
                                                                       }})}});
    for (const PaperWidth width : {PaperWidth::mm58, PaperWidth::mm80}) {
        // Payment label and receipt reference carry control characters too, since they end up on
        // the same slip.
        const EscPosBuilder paper =
            ReceiptPrintout::deliverySlip(order, header(), receiptPrinter(width), "Yape\x07", Money(100),
                                          QStringLiteral("B\x1b"), chargedAt);
        EXPECT_EQ(test::paperProblem(paper, true), "");
        // There is an amount to collect, so the slip has no reason to say "PAGADO". If it stood at
        // the start of a line, the line break inside the address would have been printed as one.
        EXPECT_FALSE(paper.layout().contains("\nPAGADO"));
    }
}

} // namespace
} // namespace tepali
