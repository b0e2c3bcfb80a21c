/*
 * Checks the strict readers, which raise the record's errors, and the lenient ones, which fall
 * back. A table of bad inputs runs through small reading functions against one shared record, and
 * both the error type and the exact message are compared. Other tests fix what is read at the
 * edges: null, blank texts, range ends, dropped fractions and 64-bit limits.
 */
#include "tepali_core/base/json_fields.h"

#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

// The two failures have different kinds, so the type of the caught error shows whether missing or
// mistyped was raised.
constexpr JsonRecord kRecord{"una prueba", JsonErrorKind::format, "Falta «%1» en %2", JsonErrorKind::type,
                             "«%1» no es válido en %2"};
// Both ends are tried below: 0 and 10 are read, -1 and 11 fail.
constexpr WholeRange kTen{0, 10};
constexpr WholeRange kInt{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

using Reading = std::function<void(const JsonFields&)>;

// Captures the key as a pointer, so it must outlive the reading, as a string literal does. The
// text read is dropped because the cases that use this expect an error.
Reading text(const char* key) {
    return [key](const JsonFields& fields) { fields.requiredText(key); };
}

Reading number(const char* key, WholeRange range, Fraction fraction) {
    return [key, range, fraction](const JsonFields& fields) { fields.number(key, range, fraction); };
}

// A message that names the wrong key or record, or an error of the wrong kind, misleads whoever
// repairs the stored or received record; a value read where it should fail loses the fault.
TEST(JsonFieldsTest, EachFailureRaisesTheRecordsErrorWithItsSentence) {
    struct Case {
        const char* json;
        // Held as a function because the read has to happen later, inside the try block and on the
        // fields built for the case.
        Reading read;
        JsonErrorKind kind;
        const char* message;
    };
    // Several numbers sit just past an edge. 10.5 fails with fractions refused although its whole
    // part is in range, and 11.2 truncates to 11, one above the maximum. -2147483649.5 truncates
    // to one below the smallest int, and 18446744073709551615 is too large for qint64. The array
    // case shows that a root that is not an object reads as one without keys.
    const Case cases[] = {
        {R"({})", text("id"), JsonErrorKind::format, "Falta «id» en una prueba"},
        {R"({"id": null})", text("id"), JsonErrorKind::format, "Falta «id» en una prueba"},
        {R"({"id": 7})", text("id"), JsonErrorKind::format, "Falta «id» en una prueba"},
        {R"([{"id": "a"}])", text("id"), JsonErrorKind::format, "Falta «id» en una prueba"},
        {R"({"order": null})", [](const JsonFields& f) { f.required("order"); }, JsonErrorKind::format,
         "Falta «order» en una prueba"},
        {R"({"id": ""})", [](const JsonFields& f) { f.nonEmptyText("id"); }, JsonErrorKind::format,
         "Falta «id» en una prueba"},
        {R"({"note": 4})", [](const JsonFields& f) { f.optionalText("note"); }, JsonErrorKind::type,
         "«note» no es válido en una prueba"},
        {R"({"note": true})", [](const JsonFields& f) { f.optionalTrimmed("note"); }, JsonErrorKind::type,
         "«note» no es válido en una prueba"},
        {R"({"n": "5"})", number("n", kTen, Fraction::truncated), JsonErrorKind::type,
         "«n» no es válido en una prueba"},
        {R"({"n": 2.5})", number("n", kTen, Fraction::refused), JsonErrorKind::type,
         "«n» no es válido en una prueba"},
        {R"({"n": 11})", number("n", kTen, Fraction::refused), JsonErrorKind::type,
         "«n» no es válido en una prueba"},
        {R"({"n": -1})", number("n", kTen, Fraction::refused), JsonErrorKind::type,
         "«n» no es válido en una prueba"},
        {R"({"n": 10.5})", number("n", kTen, Fraction::refused), JsonErrorKind::type,
         "«n» no es válido en una prueba"},
        {R"({"n": 11.2})", number("n", kTen, Fraction::truncated), JsonErrorKind::type,
         "«n» no es válido en una prueba"},
        {R"({"n": 2147483648})", number("n", kInt, Fraction::refused), JsonErrorKind::type,
         "«n» no es válido en una prueba"},
        {R"({"n": -2147483649.5})", number("n", kInt, Fraction::truncated), JsonErrorKind::type,
         "«n» no es válido en una prueba"},
        {R"({"n": 1e30})", number("n", {}, Fraction::truncated), JsonErrorKind::type,
         "«n» no es válido en una prueba"},
        {R"({"n": 18446744073709551615})", number("n", {}, Fraction::refused), JsonErrorKind::type,
         "«n» no es válido en una prueba"},
        {R"({"items": {}})", [](const JsonFields& f) { f.list("items"); }, JsonErrorKind::type,
         "«items» no es válido en una prueba"},
    };
    for (const Case& c : cases) {
        // Adds the input to any failure below, as all cases share the same assertions.
        SCOPED_TRACE(c.json);
        // Needs a name of its own: the reader keeps a reference to it, and the constructor for
        // temporaries is deleted.
        const Json json = Json::parse(c.json);
        const JsonFields fields(json, kRecord);
        try {
            c.read(fields);
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "read without an error";
        } catch (const FormatError& error) {
            // Which handler runs tells the type of the error thrown, so an error of the wrong kind
            // lands in the other handler and fails on this comparison.
            EXPECT_EQ(c.kind, JsonErrorKind::format);
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        } catch (const JsonTypeError& error) {
            EXPECT_EQ(c.kind, JsonErrorKind::type);
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
    }
}

TEST(JsonFieldsTest, ASentenceMayLeaveOutTheRecordsName) {
    const Json row = Json::object();
    // The list stops after the missing sentence, so the mistyped kind and sentence keep their
    // defaults. The record is a temporary, which works because the reader copies it.
    const JsonFields fields(row, {"una fila", JsonErrorKind::format, "Fila sin «%1» al sincronizar"});
    try {
        fields.nonEmptyText("id");
        ADD_FAILURE() << "read without an error";
    } catch (const FormatError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Fila sin «id» al sincronizar"));
    }
}

TEST(JsonFieldsTest, ReadsPresentValuesAndTreatsNullAsMissing) {
    const Json json = Json::parse(R"({"empty": "", "padded": " a ", "blank": "  ", "nothing": null,
        "zero": 0, "ten": 10, "tenFloat": 10.0, "fraction": 2.9, "negative": -2.9,
        "intMax": 2147483647, "int64Min": -9223372036854775808, "list": [1], "nullList": null})");
    const JsonFields fields(json, kRecord);
    // An empty text satisfies requiredText; nonEmptyText is the reader that refuses it.
    EXPECT_EQ(fields.requiredText("empty"), QString());
    EXPECT_EQ(fields.nonEmptyText("padded"), QStringLiteral(" a "));
    EXPECT_EQ(fields.optionalText("padded"), QStringLiteral(" a "));
    EXPECT_EQ(fields.optionalText("nothing"), std::nullopt);
    EXPECT_EQ(fields.optionalText("missing"), std::nullopt);
    EXPECT_EQ(fields.optionalTrimmed("padded"), QStringLiteral("a"));
    EXPECT_EQ(fields.optionalTrimmed("blank"), std::nullopt);
    EXPECT_EQ(fields.number("zero", kTen, Fraction::refused), 0);
    EXPECT_EQ(fields.number("ten", kTen, Fraction::refused), 10);
    // 10.0 is parsed as a floating-point number, yet counts as whole because it has no fraction to
    // lose.
    EXPECT_EQ(fields.number("tenFloat", kTen, Fraction::refused), 10);
    EXPECT_EQ(fields.number("fraction", kTen, Fraction::truncated), 2);
    // Truncation goes toward zero; rounding down would give -3.
    EXPECT_EQ(fields.number("negative", {-5, 0}, Fraction::truncated), -2);
    EXPECT_EQ(fields.number("intMax", kInt, Fraction::refused), std::numeric_limits<int>::max());
    // Passes because integers never go through a double, where this size would exceed the limit
    // and be refused.
    EXPECT_EQ(fields.number("int64Min", {}, Fraction::refused), std::numeric_limits<qint64>::min());
    EXPECT_EQ(fields.number("nothing", kTen, Fraction::refused), std::nullopt);
    EXPECT_EQ(fields.number("missing", kTen, Fraction::refused), std::nullopt);
    // Compares addresses: the reader must hand out the element inside `json`, not a copy.
    EXPECT_EQ(fields.list("list"), &json.at("list"));
    EXPECT_EQ(fields.list("nullList"), nullptr);
    EXPECT_EQ(fields.find("nothing"), nullptr);
    // Zero is a present value and must not be taken for a missing one.
    EXPECT_EQ(&fields.required("zero"), &json.at("zero"));
}

TEST(JsonFieldsTest, LenientReadersFallBackInsteadOfFailing) {
    const Json json = Json::parse(R"({"cents": 4500.9, "text": "x", "spaced": " 42 ", "decimal": "12.5",
        "float": -3.9, "huge": 1e30, "time": "2026-12-14T15:15:30.250-05:00", "notTime": "ayer",
        "yes": true, "no": false, "one": 1, "name": " Ana ", "blank": " "})");
    EXPECT_EQ(lenientCents(json, "cents"), Money(4500));
    EXPECT_EQ(lenientCents(json, "text"), Money(0));
    EXPECT_EQ(lenientCents(json, "missing"), Money(0));
    EXPECT_EQ(wholeOrZero(json, "spaced"), 42);
    // A text with a fraction is refused outright, whereas the number -3.9 below only loses its
    // fraction.
    EXPECT_EQ(wholeOrZero(json, "decimal"), 0);
    EXPECT_EQ(wholeOrZero(json, "float"), -3);
    EXPECT_EQ(wholeOrZero(json, "huge"), 0);
    EXPECT_EQ(wholeOrZero(json, "yes"), 0);
    EXPECT_EQ(truncatedNumber(json.at("float")), -3);
    EXPECT_EQ(truncatedNumber(json.at("text")), std::nullopt);
    // 15:15:30.250 at five hours behind UTC is 20:15:30.250 UTC. QDateTime compares the moment, so
    // the different offsets do not matter, but the milliseconds do.
    EXPECT_EQ(lenientTime(json, "time"),
              QDateTime::fromString(QStringLiteral("2026-12-14T20:15:30.250Z"), Qt::ISODateWithMs));
    EXPECT_EQ(lenientTime(json, "notTime"), std::nullopt);
    EXPECT_EQ(lenientTime(json, "one"), std::nullopt);
    // Checks the time spec alone, since the clock reading depends on the zone of the machine
    // running the test.
    EXPECT_EQ(lenientLocalTime(json, "time")->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(lenientTrimmed(json, "name"), QStringLiteral("Ana"));
    EXPECT_EQ(lenientTrimmed(json, "blank"), std::nullopt);
    EXPECT_EQ(lenientTrimmed(json, "one"), std::nullopt);
    EXPECT_TRUE(isTrue(json, "yes"));
    // The number 1 is neither true nor false: it fails isTrue here and passes isNotFalse below.
    EXPECT_FALSE(isTrue(json, "one"));
    EXPECT_FALSE(isNotFalse(json, "no"));
    EXPECT_TRUE(isNotFalse(json, "one"));
    EXPECT_TRUE(isNotFalse(json, "missing"));
    EXPECT_EQ(presentField(Json::array(), "yes"), nullptr);
}

TEST(JsonFieldsTest, LenientReadersAcceptWhatBackendRowsCarry) {
    const Json row = Json::parse(
        R"({"blank":"  ","name":"Ana","n":150,"f":150.7,"s":" 42 ","bad":"x","neg":-3.9,"b":true,"big":1e30})");
    // The free function takes a blank text as absent, while JsonFields::optionalText would return
    // the two spaces.
    EXPECT_EQ(optionalText(row, "blank"), std::nullopt);
    EXPECT_EQ(optionalText(row, "name"), QStringLiteral("Ana"));
    EXPECT_EQ(optionalText(row, "n"), std::nullopt);
    EXPECT_EQ(optionalText(row, "missing"), std::nullopt);
    EXPECT_EQ(lenientWhole(row, "n"), 150);
    EXPECT_EQ(lenientWhole(row, "f"), 150);
    EXPECT_EQ(lenientWhole(row, "s"), 42);
    EXPECT_EQ(lenientWhole(row, "neg"), -3);
    EXPECT_EQ(lenientWhole(row, "bad"), std::nullopt);
    EXPECT_EQ(lenientWhole(row, "big"), std::nullopt);
    EXPECT_EQ(optionalBool(row, "b"), true);
    EXPECT_EQ(optionalBool(row, "n"), std::nullopt);
}

} // namespace
} // namespace tepali
