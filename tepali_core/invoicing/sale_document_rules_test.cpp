/*
 * Checks the sale document rules with one table of cases, each pairing a customer, a document kind
 * and an amount in cents with the expected text or none. Some customers break two rules at once,
 * so the table fixes the order in which rules are tried as well as their texts.
 */
#include "tepali_core/invoicing/sale_document_rules.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

// The address defaults to none, so leaving out the last argument builds a customer without one.
CustomerSnapshot person(CustomerDocType type, const char* number, const char* name = "Ana Quispe",
                        std::optional<QString> address = std::nullopt) {
    return CustomerSnapshot(type, QString::fromUtf8(number), QString::fromUtf8(name), std::move(address));
}

TEST(SaleDocumentRulesTest, FirstBrokenRuleWins) {
    const auto ruc =
        person(CustomerDocType::ruc, "20607531189", "Pollería SAC", QStringLiteral("Av. Lima 1"));
    const auto rucSpaces = person(CustomerDocType::ruc, "20607531189", "Pollería SAC", QStringLiteral("   "));
    const auto rucNoAddress = person(CustomerDocType::ruc, "20607531189", "Pollería SAC");
    // Differs from the good RUC only in its last digit, 0 instead of 9. It still has 11 digits, so
    // a length check alone would let it through.
    const auto badRuc =
        person(CustomerDocType::ruc, "20607531180", "Pollería SAC", QStringLiteral("Av. Lima 1"));
    const auto dni = person(CustomerDocType::dni, "45671234");
    // Breaks two rules, with seven digits and a blank name: a boleta must report the document
    // first, and a nota de venta must report nothing.
    const auto shortDni = person(CustomerDocType::dni, "4567123", " ");
    // The number is the same as in `dni`, so only the blank name can be reported.
    const auto nameless = person(CustomerDocType::dni, "45671234", "  ");
    const struct {
        const char* what;
        std::optional<CustomerSnapshot> customer;
        SaleDocumentKind kind;
        qint64 net;
        // No value means the document can be issued.
        std::optional<const char*> problem;
    } cases[] = {
        {"nota de venta without amount", std::nullopt, SaleDocumentKind::saleNote, 0, std::nullopt},
        {"nota de venta with a bad customer", shortDni, SaleDocumentKind::saleNote, 100, std::nullopt},
        {"boleta without amount", dni, SaleDocumentKind::boleta, 0,
         "Una venta sin monto no lleva boleta ni factura"},
        {"factura without amount", std::nullopt, SaleDocumentKind::factura, 0,
         "Una venta sin monto no lleva boleta ni factura"},
        {"document before name", shortDni, SaleDocumentKind::boleta, 100, "El DNI tiene 8 dígitos"},
        {"blank name", nameless, SaleDocumentKind::boleta, 100, "Falta el nombre del cliente"},
        {"factura with a bad RUC", badRuc, SaleDocumentKind::factura, 100,
         "El RUC no es válido: revisa los 11 dígitos"},
        {"factura without customer", std::nullopt, SaleDocumentKind::factura, 100,
         "La factura necesita el RUC del cliente"},
        {"factura for a DNI", dni, SaleDocumentKind::factura, 100, "La factura necesita el RUC del cliente"},
        {"factura with address of spaces", rucSpaces, SaleDocumentKind::factura, 100,
         "La factura necesita la dirección del cliente"},
        {"factura without address", rucNoAddress, SaleDocumentKind::factura, 100,
         "La factura necesita la dirección del cliente"},
        {"factura complete", ruc, SaleDocumentKind::factura, 100, std::nullopt},
        {"boleta of S/ 700.01 without customer", std::nullopt, SaleDocumentKind::boleta, 70001,
         "Una boleta de más de S/ 700 necesita el documento del cliente"},
        {"boleta of exactly S/ 700.00", std::nullopt, SaleDocumentKind::boleta, 70000, std::nullopt},
        {"boleta of S/ 700.01 with customer", dni, SaleDocumentKind::boleta, 70001, std::nullopt},
        {"boleta for a RUC without address", rucNoAddress, SaleDocumentKind::boleta, 100, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto problem = SaleDocumentRules::problem(c.customer, c.kind, Money(c.net));
        if (c.problem) {
            // The result is an optional, so a missing problem also fails this comparison and needs
            // no separate check.
            EXPECT_EQ(problem, QString::fromUtf8(*c.problem)) << c.what;
        } else {
            EXPECT_EQ(problem, std::nullopt) << c.what;
        }
    }
}

} // namespace
} // namespace tepali
