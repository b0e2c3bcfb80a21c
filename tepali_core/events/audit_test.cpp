/*
 * Checks the audit entries at two levels. The first test calls the constructor directly, to show
 * that an entry is independent of the caller's JSON and that details other than an object are
 * refused. The second runs a table with one row per factory outcome, including the optional keys
 * both present and absent. Details are compared as dumped text, so key names, value types and key
 * order all count.
 */
#include "tepali_core/events/audit.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

// A fixed UTC time keeps the tests independent of the clock and the machine's time zone.
const QDateTime at(QDate(2026, 12, 14), QTime(21, 0), Qt::UTC);
const QString auditId = QStringLiteral("a1");
// Serves as the acting worker; the reprint rows set it against "w2" to tell another authoriser
// from the same one.
const QString ana = QStringLiteral("w1");

TEST(AuditEntryTest, KeepsItsOwnCopyOfTheDetails) {
    Json details = Json::parse(R"({"recibo": "B01-000007"})");
    const AuditEntry entry(auditId, QStringLiteral("recibo.reimprimir"), QStringLiteral("receipts"),
                           QStringLiteral("r1"), ana, details, at);
    // Changes an existing key and adds a new one after construction; if the entry shared the
    // caller's object, either change would show in the dump below.
    details["recibo"] = "cambiado";
    details["otro"] = 1;
    EXPECT_EQ(dumpJson(entry.details()), QStringLiteral(R"({"recibo":"B01-000007"})"));
    // An empty array is valid JSON but not an object, so this hits the constructor's check and not
    // a parsing error.
    EXPECT_THROW(AuditEntry(auditId, QStringLiteral("x"), QStringLiteral("y"), std::nullopt, std::nullopt,
                            Json::array(), at),
                 InvalidArgumentError);
}

// Pins the exact codes and detail keys the factories write. Renaming one, or changing the order in
// which a factory assigns its keys, fails here. The three reprint rows cover an authoriser who is
// another worker, the same worker and nobody; only the first expects "autorizado_por". The drawer
// and registered delivery rows come in pairs, with and without their optional value.
TEST(AuditEntryTest, EntriesOfTheModelsOwnActions) {
    const struct {
        // Built by the factory under test while the table is initialised; the remaining fields
        // hold what it should contain.
        AuditEntry entry;
        const char* action;
        const char* entity;
        // An empty optional is an expectation too: the entry must then have no entity id, which
        // differs from an empty one.
        std::optional<QString> entityId;
        std::optional<QString> workerId;
        const char* details;
    } cases[] = {
        {AuditEntry::receiptReprinted(auditId, at, QStringLiteral("r1"), QStringLiteral("B01-000007"),
                                      Money(4550), ana, QStringLiteral("w2")),
         "recibo.reimprimir", "receipts", QStringLiteral("r1"), ana,
         R"({"recibo":"B01-000007","total_cents":4550,"autorizado_por":"w2"})"},
        {AuditEntry::receiptReprinted(auditId, at, QStringLiteral("r1"), QStringLiteral("B01-000007"),
                                      Money(4550), ana, ana),
         "recibo.reimprimir", "receipts", QStringLiteral("r1"), ana,
         R"({"recibo":"B01-000007","total_cents":4550})"},
        {AuditEntry::receiptReprinted(auditId, at, QStringLiteral("r1"), QStringLiteral("B01-000007"),
                                      Money(4550), ana, std::nullopt),
         "recibo.reimprimir", "receipts", QStringLiteral("r1"), ana,
         R"({"recibo":"B01-000007","total_cents":4550})"},
        {AuditEntry::drawerOpened(auditId, at, QStringLiteral("s1"), ana, QStringLiteral("Caja")),
         "gaveta.abrir", "cash_sessions", QStringLiteral("s1"), ana, R"({"impresora":"Caja"})"},
        {AuditEntry::drawerOpened(auditId, at, std::nullopt, ana, QStringLiteral("Caja")), "gaveta.abrir",
         "cash_sessions", std::nullopt, ana, R"({"impresora":"Caja","sin_caja":true})"},
        {AuditEntry::pinFailed(auditId, at, PinPrompt::signIn, 3), "pin.fallido", "workers", std::nullopt,
         std::nullopt, R"({"pantalla":"ingreso","intento":3})"},
        {AuditEntry::pinLocked(auditId, at, PinPrompt::supervisor, 300), "pin.bloqueado", "workers",
         std::nullopt, std::nullopt, R"({"pantalla":"supervisor","segundos":300})"},
        {AuditEntry::qrOrderAccepted(auditId, at, QStringLiteral("t1"), ana, QStringLiteral("q1"),
                                     QStringLiteral("Mesa 4"), Money(3000)),
         "pedido_qr.aceptar", "tickets", QStringLiteral("t1"), ana,
         R"({"pedido_qr":"q1","mesa":"Mesa 4","total_cents":3000})"},
        {AuditEntry::qrOrderRejected(auditId, at, QStringLiteral("q1"), ana, QStringLiteral("Mesa 4"),
                                     QStringLiteral("Agotado"), Money(3000)),
         "pedido_qr.rechazar", "qr_orders", QStringLiteral("q1"), ana,
         R"({"mesa":"Mesa 4","motivo":"Agotado","total_cents":3000})"},
        {AuditEntry::deliveryRegistered(auditId, at, QStringLiteral("t1"), ana, QStringLiteral("D-5"),
                                        QStringLiteral("o1"), Money(5200), QStringLiteral("yape")),
         "delivery.registrado", "tickets", QStringLiteral("t1"), ana,
         R"({"pedido":"D-5","pedido_id":"o1","total_cents":5200,"pago":"yape"})"},
        {AuditEntry::deliveryRegistered(auditId, at, QStringLiteral("t1"), ana, QStringLiteral("D-5"),
                                        QStringLiteral("o1"), Money(5200), std::nullopt),
         "delivery.registrado", "tickets", QStringLiteral("t1"), ana,
         R"({"pedido":"D-5","pedido_id":"o1","total_cents":5200})"},
        {AuditEntry::deliveryRejected(auditId, at, QStringLiteral("o1"), ana, QStringLiteral("D-5"),
                                      QStringLiteral("Fuera de zona"), Money(5200)),
         "delivery.rechazado", "delivery_orders", QStringLiteral("o1"), ana,
         R"({"pedido":"D-5","motivo":"Fuera de zona","total_cents":5200})"},
    };
    for (const auto& c : cases) {
        // The id and time are the same in every row, so they are compared with the shared
        // constants instead of table columns.
        EXPECT_EQ(c.entry.id(), auditId);
        EXPECT_EQ(c.entry.at(), at);
        EXPECT_EQ(c.entry.action(), QString::fromUtf8(c.action));
        // The action is streamed into the failure message to show which row broke, since the loop
        // gives no index.
        EXPECT_EQ(c.entry.entity(), QString::fromUtf8(c.entity)) << c.action;
        EXPECT_EQ(c.entry.entityId(), c.entityId) << c.action;
        EXPECT_EQ(c.entry.workerId(), c.workerId) << c.action;
        // The dump has no spaces, so the expected strings must be written compactly, with numbers
        // unquoted: "total_cents":4550.
        EXPECT_EQ(dumpJson(c.entry.details()), QString::fromUtf8(c.details)) << c.action;
    }
}

} // namespace
} // namespace tepali
