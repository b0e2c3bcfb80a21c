/*
 * Checks how customers, the snapshots kept of them and the answers of a document lookup are read
 * from JSON. Snapshots are also written back and compared, while Customer and DocumentLookup are
 * read only. Two kinds of failure are told apart: snapshot and customer reading give no value for
 * input they can't use, whereas a lookup answer with a value of the wrong type throws
 * JsonTypeError.
 */
#include "tepali_core/invoicing/customer.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

const QString kRuc = QStringLiteral("20607531189");

// The JSON is compared as exact text, which pins the order of the keys as well as the absence of
// "address" and "email" when they have no value.
TEST(CustomerSnapshotTest, WritesOnlyPresentKeysAndReadsBackEqual) {
    const CustomerSnapshot plain(CustomerDocType::dni, QStringLiteral("45671234"),
                                 QStringLiteral("Ana Quispe"));
    EXPECT_EQ(dumpJson(plain.toJson()),
              QStringLiteral(R"({"doc_type":"1","doc_number":"45671234","name":"Ana Quispe"})"));
    EXPECT_EQ(CustomerSnapshot::fromJson(plain.toJson()), plain);

    const CustomerSnapshot full(CustomerDocType::ruc, kRuc, QStringLiteral("Pollería SAC"),
                                QStringLiteral("Av. Lima 1"), QStringLiteral("a@b.pe"));
    EXPECT_EQ(dumpJson(full.toJson()),
              QStringLiteral(R"({"doc_type":"6","doc_number":"20607531189","name":"Pollería SAC",)"
                             R"("address":"Av. Lima 1","email":"a@b.pe"})"));
    EXPECT_EQ(CustomerSnapshot::fromJson(full.toJson()), full);
    // Equal snapshots must hash equally, or a hashed container would miss one that was read back
    // from JSON.
    EXPECT_EQ(qHash(*CustomerSnapshot::fromJson(full.toJson())), qHash(full));
    EXPECT_NE(full, plain);
    EXPECT_EQ(full.documentLabel(), QStringLiteral("RUC 20607531189"));
}

// The type code is accepted as the number 6 as well as the text "6", but a document number must be
// text: 45671234 without quotes gives no snapshot.
TEST(CustomerSnapshotTest, ReadsLenientlyAndGivesNothingForForeignValues) {
    const auto read = [](const char* json) { return CustomerSnapshot::fromJson(Json::parse(json)); };
    const auto spaced =
        read(R"({"doc_type":"1","doc_number":"45671234","name":"Ana","address":"   ","email":" e@x.pe "})");
    // ASSERT stops the test here, since the next lines dereference the optional.
    ASSERT_TRUE(spaced);
    // An address of blanks counts as absent, and the email loses its outer spaces.
    EXPECT_EQ(spaced->address(), std::nullopt);
    EXPECT_EQ(spaced->email(), QStringLiteral("e@x.pe"));
    EXPECT_EQ(read(R"({"doc_type":6,"doc_number":"20607531189","name":"X"})")->docType(),
              CustomerDocType::ruc);
    EXPECT_FALSE(read(R"("texto")"));
    EXPECT_FALSE(read(R"([1,2])"));
    EXPECT_FALSE(read(R"({"doc_type":"9","doc_number":"1","name":"X"})"));
    EXPECT_FALSE(read(R"({"doc_type":"1","doc_number":45671234,"name":"X"})"));
    EXPECT_FALSE(read(R"({"doc_type":"1","doc_number":"45671234"})"));
}

// A row needs a text "id" and a known type code. The phone is not handed on to the snapshot, which
// is compared here with one built from the document, name and trimmed address.
TEST(CustomerTest, ReadsMirroredRows) {
    const auto read = [](const char* json) { return Customer::fromRow(Json::parse(json)); };
    const auto customer = read(
        R"({"id":"c1","doc_type":"1","doc_number":"45671234","name":"Ana","address":" Jr. Ica 2 ","phone":" ","email":null})");
    ASSERT_TRUE(customer);
    EXPECT_TRUE(customer->active());
    EXPECT_EQ(customer->address(), QStringLiteral("Jr. Ica 2"));
    EXPECT_EQ(customer->phone(), std::nullopt);
    EXPECT_EQ(customer->snapshot(), CustomerSnapshot(CustomerDocType::dni, QStringLiteral("45671234"),
                                                     QStringLiteral("Ana"), QStringLiteral("Jr. Ica 2")));
    // A missing "active" or the number 0 leaves the customer active; the JSON value false is what
    // turns it off. The one-digit DNI is accepted too, so reading a row does not apply the length
    // rule that problemWith checks.
    EXPECT_TRUE(read(R"({"id":"c1","doc_type":"1","doc_number":"1","name":"A","active":0})")->active());
    EXPECT_FALSE(read(R"({"id":"c1","doc_type":"1","doc_number":"1","name":"A","active":false})")->active());
    EXPECT_EQ(read(R"({"id":"c1","doc_type":"1","doc_number":"1","name":"A","phone":"999"})")->phone(),
              QStringLiteral("999"));
    EXPECT_FALSE(read(R"({"doc_type":"1","doc_number":"1","name":"A"})"));
    EXPECT_FALSE(read(R"({"id":"c1","doc_type":"x","doc_number":"1","name":"A"})"));
}

TEST(DocumentLookupTest, ReadsFoundAndNotFoundAnswers) {
    const auto read = [](const std::string& json) { return DocumentLookup::fromJson(Json::parse(json)); };
    const auto found = read(
        R"({"found":true,"warning":"arriba","person":{"doc_type":"6","doc_number":"20607531189","name":"X SAC","warning":"Contribuyente no habido"}})");
    ASSERT_TRUE(found.found());
    EXPECT_FALSE(found.saved());
    EXPECT_EQ(found.person()->docNumber(), kRuc);
    // The warning comes from inside "person"; the outer "arriba" is not the one reported.
    EXPECT_EQ(found.warning(), QStringLiteral("Contribuyente no habido"));
    EXPECT_EQ(found.message(), std::nullopt);

    // An answer that claims success but brings no person counts as not found, with a message that
    // asks for the data by hand.
    const auto nameless = read(R"({"found":true})");
    EXPECT_FALSE(nameless.found());
    EXPECT_EQ(nameless.message(), QStringLiteral("La consulta no trajo el nombre: escribe los datos a mano"));

    EXPECT_EQ(read(R"({"found":false,"error":"DNI no existe"})").message(), QStringLiteral("DNI no existe"));
    // "message" wins over "error" when both are present.
    EXPECT_EQ(read(R"({"found":false,"message":"Sin datos","error":"otro"})").message(),
              QStringLiteral("Sin datos"));
    // The text "true" is not the boolean, so the person in the answer is ignored and the default
    // message is given.
    const auto textual =
        read(R"({"found":"true","person":{"doc_type":"1","doc_number":"45671234","name":"A"}})");
    EXPECT_FALSE(textual.found());
    EXPECT_EQ(textual.message(), QStringLiteral("No se encontró el documento"));
}

// A "person" that is plain text throws here, while CustomerSnapshot::fromJson gives no value for a
// text.
TEST(DocumentLookupTest, FailsOnValuesOfTheWrongType) {
    for (const char* json :
         {R"({"found":true,"person":"Ana"})", R"({"found":false,"message":5})",
          R"({"found":false,"error":["x"]})",
          R"({"found":true,"person":{"doc_type":"1","doc_number":"45671234","name":"A","warning":1}})"}) {
        EXPECT_THROW(DocumentLookup::fromJson(Json::parse(json)), JsonTypeError) << json;
    }
}

} // namespace
} // namespace tepali
