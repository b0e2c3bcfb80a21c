#pragma once

#include <cstddef>
#include <optional>

#include <QString>

#include "tepali_core/invoicing/customer_document.h"
#include "tepali_core/base/json.h"

namespace tepali {

/// The customer data frozen on a receipt or an electronic document.
class CustomerSnapshot {
public:
    CustomerSnapshot(CustomerDocType docType, QString docNumber, QString name,
                     std::optional<QString> address = std::nullopt,
                     std::optional<QString> email = std::nullopt);

    CustomerDocType docType() const { return m_docType; }
    const QString& docNumber() const { return m_docNumber; }
    const QString& name() const { return m_name; }
    const std::optional<QString>& address() const { return m_address; }
    const std::optional<QString>& email() const { return m_email; }

    /// The type's label, a space and the number ("RUC 20607531189").
    QString documentLabel() const;

    /// "doc_type", "doc_number", "name", then "address" and "email" only when present.
    Json toJson() const;
    /// No value unless an object with a known "doc_type" code (numbers taken as their text) and texts
    /// under "doc_number" and "name"; "address" and "email" are kept trimmed when non-blank.
    static std::optional<CustomerSnapshot> fromJson(const Json& value);

    bool operator==(const CustomerSnapshot&) const = default;

private:
    CustomerDocType m_docType;
    QString m_docNumber;
    QString m_name;
    std::optional<QString> m_address;
    std::optional<QString> m_email;
};

size_t qHash(const CustomerSnapshot& customer, size_t seed = 0);

/// A customer saved by the business, as mirrored from the back office.
class Customer {
public:
    Customer(QString id, CustomerDocType docType, QString docNumber, QString name,
             std::optional<QString> address, std::optional<QString> email, std::optional<QString> phone,
             bool active);

    const QString& id() const { return m_id; }
    CustomerDocType docType() const { return m_docType; }
    const QString& docNumber() const { return m_docNumber; }
    const QString& name() const { return m_name; }
    const std::optional<QString>& address() const { return m_address; }
    const std::optional<QString>& email() const { return m_email; }
    const std::optional<QString>& phone() const { return m_phone; }
    bool active() const { return m_active; }

    /// The data that goes on a receipt; the phone stays behind.
    CustomerSnapshot snapshot() const;

    /// No value unless "id", "doc_number" and "name" are texts and "doc_type" a known code; inactive
    /// only when "active" is the value false.
    static std::optional<Customer> fromRow(const Json& row);

private:
    QString m_id;
    CustomerDocType m_docType;
    QString m_docNumber;
    QString m_name;
    std::optional<QString> m_address;
    std::optional<QString> m_email;
    std::optional<QString> m_phone;
    bool m_active;
};

/// The answer to looking a document up, among the saved customers or at the backend.
class DocumentLookup {
public:
    /// A person found; `saved` when the data came from the business's saved customers.
    static DocumentLookup foundPerson(CustomerSnapshot person, std::optional<QString> warning, bool saved);
    static DocumentLookup notFound(QString message);

    bool found() const { return m_person.has_value(); }
    /// Present exactly when found.
    const std::optional<CustomerSnapshot>& person() const { return m_person; }
    const std::optional<QString>& warning() const { return m_warning; }
    /// Why nothing was found.
    const std::optional<QString>& message() const { return m_message; }
    bool saved() const { return m_saved; }

    /// Reads the backend's answer; raises a JsonTypeError when "person" is not an object or a "warning",
    /// "message" or "error" it reads is neither text nor absent.
    static DocumentLookup fromJson(const Json& answer);

private:
    DocumentLookup(std::optional<CustomerSnapshot> person, std::optional<QString> warning,
                   std::optional<QString> message, bool saved);

    std::optional<CustomerSnapshot> m_person;
    std::optional<QString> m_warning;
    std::optional<QString> m_message;
    bool m_saved;
};

} // namespace tepali
