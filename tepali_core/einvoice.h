#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "tepali_core/customer.h"
#include "tepali_core/json.h"
#include "tepali_core/money.h"

namespace tepali {

/// The kind of an electronic document issued to SUNAT.
class ElectronicDocumentKind {
public:
    enum class Value { boleta, factura, creditNote };
    using enum Value;

    constexpr ElectronicDocumentKind(Value value)
        : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    /// "boleta", "factura" or "nota_credito".
    QString code() const;
    /// "Boleta", "Factura" or "Nota de crédito".
    QString label() const;
    /// The title printed at the top of the document ("BOLETA DE VENTA ELECTRÓNICA").
    QString printedTitle() const;
    /// SUNAT's document type: "03", "01" or "07".
    QString sunatType() const;
    /// The kind with exactly that code; a boleta for any other text.
    static ElectronicDocumentKind fromCode(const QString& code);

private:
    Value m_value;
};

/// Where an electronic document stands, as the backend writes it.
class ElectronicDocumentStatus {
public:
    enum class Value {
        pending,
        blocked,
        invalid,
        cancelled,
        readyToSend,
        sending,
        ticketPending,
        submissionUnknown,
        accepted,
        observed,
        rejected,
        error,
        voidPending,
        voided
    };
    using enum Value;

    constexpr ElectronicDocumentStatus(Value value)
        : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    /// The backend's code, such as "ACCEPTED_WITH_OBSERVATIONS".
    QString code() const;
    /// The Spanish label, such as "Aceptado con observaciones".
    QString label() const;
    /// Blocked, invalid, rejected or error: the screens offer to issue again.
    bool needsAction() const;
    /// The status with exactly that code; pending for any other text.
    static ElectronicDocumentStatus fromCode(const QString& code);

private:
    Value m_value;
};

/// How an issued document is undone when its receipt is voided.
class FiscalVoidMode {
public:
    enum class Value { withdrawal, creditNote };
    using enum Value;

    constexpr FiscalVoidMode(Value value)
        : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    /// "baja" or "nota_credito".
    QString code() const;
    /// The mode with exactly that code; no value for any other text.
    static std::optional<FiscalVoidMode> fromCode(const QString& code);

private:
    Value m_value;
};

/// An electronic document as the backend reports it.
class ElectronicDocument {
public:
    struct Fields {
        QString id{};
        QString receiptId{};
        QString ticketId{};
        ElectronicDocumentKind kind = ElectronicDocumentKind::boleta;
        ElectronicDocumentStatus status = ElectronicDocumentStatus::pending;
        QDateTime createdAt{};
        std::optional<QString> referenceId{};
        std::optional<CustomerSnapshot> customer{};
        std::optional<QString> number{};
        std::optional<Money> total{};
        std::optional<Money> igv{};
        std::optional<Money> taxable{};
        std::optional<QString> igvRate{};
        std::optional<QDateTime> issueDate{};
        std::optional<QString> hash{};
        std::optional<QString> qrText{};
        std::optional<QString> message{};
        std::optional<QString> replacedBy{};
        std::optional<FiscalVoidMode> voidMode{};
        std::optional<QString> voidState{};
        std::optional<QString> voidMessage{};
        bool isTest = false;
    };

    explicit ElectronicDocument(Fields fields);

    const QString& id() const { return m_fields.id; }
    const QString& receiptId() const { return m_fields.receiptId; }
    const QString& ticketId() const { return m_fields.ticketId; }
    ElectronicDocumentKind kind() const { return m_fields.kind; }
    ElectronicDocumentStatus status() const { return m_fields.status; }
    /// The documents of a sale are ordered by it.
    const QDateTime& createdAt() const { return m_fields.createdAt; }
    /// For a credit note: the id of the document it cancels.
    const std::optional<QString>& referenceId() const { return m_fields.referenceId; }
    const std::optional<CustomerSnapshot>& customer() const { return m_fields.customer; }
    /// SUNAT's series and correlative once assigned.
    const std::optional<QString>& number() const { return m_fields.number; }
    const std::optional<Money>& total() const { return m_fields.total; }
    const std::optional<Money>& igv() const { return m_fields.igv; }
    const std::optional<Money>& taxable() const { return m_fields.taxable; }
    const std::optional<QString>& igvRate() const { return m_fields.igvRate; }
    const std::optional<QDateTime>& issueDate() const { return m_fields.issueDate; }
    const std::optional<QString>& hash() const { return m_fields.hash; }
    const std::optional<QString>& qrText() const { return m_fields.qrText; }
    const std::optional<QString>& message() const { return m_fields.message; }
    /// The document that replaced this one; a replaced document no longer stands for its sale.
    const std::optional<QString>& replacedBy() const { return m_fields.replacedBy; }
    const std::optional<FiscalVoidMode>& voidMode() const { return m_fields.voidMode; }
    /// "waiting", "sent", "done" or "error".
    const std::optional<QString>& voidState() const { return m_fields.voidState; }
    const std::optional<QString>& voidMessage() const { return m_fields.voidMessage; }
    /// Issued in the invoicing provider's test environment.
    bool isTest() const { return m_fields.isTest; }

    /// Numbered and past the statuses that come before sending.
    bool isRegistered() const;
    /// Registered and neither rejected nor in error.
    bool isPrintable() const;
    /// The Spanish state of the fiscal void, or no value when none is under way.
    std::optional<QString> voidLabel() const;

    /// No value unless "id", "receipt_id" and "ticket_id" are texts; every other key falls back leniently.
    /// Raises a JsonTypeError only when "kind", "status" or "void_mode" is neither text nor absent.
    static std::optional<ElectronicDocument> fromRow(const Json& row);

private:
    Fields m_fields;
};

} // namespace tepali
