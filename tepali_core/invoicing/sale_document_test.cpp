/*
 * Checks how codes become document kinds and how business settings become the documents on offer.
 * The settings cases run from JSON text through fromBusiness() and compare the list, the default
 * and the electronic flag together, since all three derive from the same two switches.
 */
#include "tepali_core/invoicing/sale_document.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

TEST(SaleDocumentKindTest, UnknownCodesAreASaleNote) {
    EXPECT_EQ(saleDocumentKindFromCode(QStringLiteral("factura")), SaleDocumentKind::factura);
    // Codes are matched with their case, so the capital B makes this an unknown code.
    EXPECT_EQ(saleDocumentKindFromCode(QStringLiteral("Boleta")), SaleDocumentKind::saleNote);
    EXPECT_EQ(saleDocumentKindFromCode(std::nullopt), SaleDocumentKind::saleNote);
    EXPECT_EQ(codeOf(SaleDocumentKind::saleNote), QStringLiteral("nota_venta"));
    EXPECT_EQ(labelOf(SaleDocumentKind::saleNote), QStringLiteral("Nota de venta"));
}

// A default of "factura" still gives a nota de venta, even with facturas enabled, and the text
// "true" does not enable boletas as the value true does.
TEST(DocumentSettingsTest, ReadsBusinessSettings) {
    const struct {
        const char* settings;
        QList<SaleDocumentKind> available;
        SaleDocumentKind defaultDocument;
    } cases[] = {
        {R"({"einvoice_boleta":true,"einvoice_factura":true,"sale_document_default":"factura"})",
         {SaleDocumentKind::saleNote, SaleDocumentKind::boleta, SaleDocumentKind::factura},
         SaleDocumentKind::saleNote},
        {R"({"einvoice_boleta":true,"sale_document_default":"boleta"})",
         {SaleDocumentKind::saleNote, SaleDocumentKind::boleta},
         SaleDocumentKind::boleta},
        {R"({"einvoice_boleta":false,"sale_document_default":"boleta"})",
         {SaleDocumentKind::saleNote},
         SaleDocumentKind::saleNote},
        {R"({"einvoice_boleta":"true","einvoice_factura":true})",
         {SaleDocumentKind::saleNote, SaleDocumentKind::factura},
         SaleDocumentKind::saleNote},
        {R"([])", {SaleDocumentKind::saleNote}, SaleDocumentKind::saleNote},
    };
    for (const auto& c : cases) {
        const auto settings = DocumentSettings::fromBusiness(Json::parse(c.settings));
        EXPECT_EQ(settings.available(), c.available) << c.settings;
        EXPECT_EQ(settings.defaultDocument(), c.defaultDocument) << c.settings;
        // The nota de venta is in every expected list, so a second entry means a boleta or factura
        // is enabled.
        EXPECT_EQ(settings.emitsElectronic(), c.available.size() > 1) << c.settings;
    }
    const auto none = DocumentSettings::fromBusiness(std::nullopt);
    EXPECT_FALSE(none.emitsElectronic());
    EXPECT_EQ(none.defaultDocument(), SaleDocumentKind::saleNote);
}

} // namespace
} // namespace tepali
