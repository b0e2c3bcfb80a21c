/*
 * Reads customers and document lookups from JSON and turns customers into the snapshot kept on
 * receipts. Snapshots and customer rows are read leniently: a missing required field gives no
 * value instead of an exception. DocumentLookup::fromJson() is stricter and raises an error for an
 * answer or person of the wrong kind, yet leaves the person's fields to the lenient snapshot
 * reader. Its results are built by foundPerson() or notFound(), so they hold either a person or a
 * message.
 */
#include "tepali_core/invoicing/customer.h"

#include <utility>

#include <QHashFunctions>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"

namespace tepali {
namespace {

// Document type codes sometimes arrive as numbers (6 instead of "6"); they count by their text.
std::optional<CustomerDocType> docTypeOf(const Json& object) {
    const auto it = object.find("doc_type");
    if (it == object.end()) {
        return std::nullopt;
    }
    return tryFromCode<CustomerDocType>(textOf(*it));
}

constexpr const char* kUnreadableLookup = "La respuesta de la consulta del documento no es válida";
constexpr JsonRecord kLookup{"la consulta del documento", JsonErrorKind::type, kUnreadableLookup,
                             JsonErrorKind::type, kUnreadableLookup};

// For the shape checks made outside JsonFields; [[noreturn]] tells the compiler that code after
// the call can rely on the check.
[[noreturn]] void unreadableLookup() {
    throw JsonTypeError(QString::fromUtf8(kUnreadableLookup));
}

// A text the lookup answer may carry: absent or null give no value, a blank text too; any other
// kind of value makes the answer unreadable.
std::optional<QString> lookupText(const Json& object, std::string_view key) {
    const auto text = JsonFields(object, kLookup).optionalText(key);
    // Trimming serves the blank test alone; a text that passes is returned as it was read.
    return text && !text->trimmed().isEmpty() ? text : std::nullopt;
}

} // namespace

CustomerSnapshot::CustomerSnapshot(CustomerDocType docType, QString docNumber, QString name,
                                   std::optional<QString> address, std::optional<QString> email)
    : m_docType(docType)
    , m_docNumber(std::move(docNumber))
    , m_name(std::move(name))
    , m_address(std::move(address))
    , m_email(std::move(email)) {}

QString CustomerSnapshot::documentLabel() const {
    return labelOf(m_docType) + u' ' + m_docNumber;
}

Json CustomerSnapshot::toJson() const {
    Json json = Json::object();
    json["doc_type"] = codeOf(m_docType);
    json["doc_number"] = m_docNumber;
    json["name"] = m_name;
    if (m_address) {
        json["address"] = *m_address;
    }
    if (m_email) {
        json["email"] = *m_email;
    }
    return json;
}

std::optional<CustomerSnapshot> CustomerSnapshot::fromJson(const Json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto docType = docTypeOf(value);
    const auto docNumber = exactText(value, "doc_number");
    const auto name = exactText(value, "name");
    // The three optionals are dereferenced below, so all must be present; an unknown type code
    // fails here like a missing one.
    if (!docType || !docNumber || !name) {
        return std::nullopt;
    }
    return CustomerSnapshot(*docType, *docNumber, *name, lenientTrimmed(value, "address"),
                            lenientTrimmed(value, "email"));
}

size_t qHash(const CustomerSnapshot& customer, size_t seed) {
    // Covers the same five fields that operator== compares. The has_value() flags tell an absent
    // address or email from an empty one, which value_or() alone would turn into the same text.
    return qHashMulti(seed, int(customer.docType()), customer.docNumber(), customer.name(),
                      customer.address().value_or(QString()), customer.address().has_value(),
                      customer.email().value_or(QString()), customer.email().has_value());
}

Customer::Customer(QString id, CustomerDocType docType, QString docNumber, QString name,
                   std::optional<QString> address, std::optional<QString> email, std::optional<QString> phone,
                   bool active)
    : m_id(std::move(id))
    , m_docType(docType)
    , m_docNumber(std::move(docNumber))
    , m_name(std::move(name))
    , m_address(std::move(address))
    , m_email(std::move(email))
    , m_phone(std::move(phone))
    , m_active(active) {}

CustomerSnapshot Customer::snapshot() const {
    return {m_docType, m_docNumber, m_name, m_address, m_email};
}

std::optional<Customer> Customer::fromRow(const Json& row) {
    if (!row.is_object()) {
        return std::nullopt;
    }
    const auto id = exactText(row, "id");
    const auto docType = docTypeOf(row);
    const auto docNumber = exactText(row, "doc_number");
    const auto name = exactText(row, "name");
    if (!id || !docType || !docNumber || !name) {
        return std::nullopt;
    }
    // An empty optional compares unequal to false, so a row without "active" counts as active.
    return Customer(*id, *docType, *docNumber, *name, lenientTrimmed(row, "address"),
                    lenientTrimmed(row, "email"), lenientTrimmed(row, "phone"),
                    optionalBool(row, "active") != false);
}

DocumentLookup::DocumentLookup(std::optional<CustomerSnapshot> person, std::optional<QString> warning,
                               std::optional<QString> message, bool saved)
    : m_person(std::move(person))
    , m_warning(std::move(warning))
    , m_message(std::move(message))
    , m_saved(saved) {}

DocumentLookup DocumentLookup::foundPerson(CustomerSnapshot person, std::optional<QString> warning,
                                           bool saved) {
    return DocumentLookup(std::move(person), std::move(warning), std::nullopt, saved);
}

DocumentLookup DocumentLookup::notFound(QString message) {
    return DocumentLookup(std::nullopt, std::nullopt, std::move(message), false);
}

DocumentLookup DocumentLookup::fromJson(const Json& answer) {
    if (!answer.is_object()) {
        unreadableLookup();
    }
    // An absent flag is not equal to true and so leads to the not-found texts below, even when a
    // person is present.
    if (optionalBool(answer, "found") == true) {
        const auto personIt = answer.find("person");
        // An absent or null person becomes an empty object, which fails the snapshot below and
        // gives the message to type the data by hand; any other non-object makes the answer
        // unreadable.
        const Json person = personIt == answer.end() || personIt->is_null() ? Json::object() : *personIt;
        if (!person.is_object()) {
            unreadableLookup();
        }
        const auto snapshot = CustomerSnapshot::fromJson(person);
        // A missing number or an unknown type code also ends here, as the snapshot needs all three
        // fields.
        if (!snapshot) {
            return notFound(QStringLiteral("La consulta no trajo el nombre: escribe los datos a mano"));
        }
        // The warning is read from inside the person object, not from beside it. The last argument
        // is false because the data came from the backend, not from the saved customers.
        return foundPerson(*snapshot, lookupText(person, "warning"), false);
    }
    // "message" wins over "error": once it has text, "error" is not read and its kind goes
    // unchecked. With neither, a fixed text is used.
    if (const auto message = lookupText(answer, "message")) {
        return notFound(*message);
    }
    if (const auto error = lookupText(answer, "error")) {
        return notFound(*error);
    }
    return notFound(QStringLiteral("No se encontró el documento"));
}

} // namespace tepali
