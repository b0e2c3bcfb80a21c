#pragma once

#include <array>
#include <optional>

#include <QDateTime>
#include <QString>

#include "tepali_core/invoicing/customer.h"
#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/json.h"
#include "tepali_core/base/money.h"

namespace tepali {

/// The kind of an electronic document issued to SUNAT; a code that names no kind reads as a boleta.
enum class ElectronicDocumentKind { boleta, factura, creditNote };

template <> struct EnumTable<ElectronicDocumentKind> {
    struct Entry {
        ElectronicDocumentKind value;
        const char* code;
        const char* label;
        /// The title printed at the top of the document.
        const char* printedTitle;
        /// SUNAT's document type, as the document's QR text carries it.
        const char* sunatType;
    };
    static constexpr std::array entries{
        Entry{ElectronicDocumentKind::boleta, "boleta", "Boleta", "BOLETA DE VENTA ELECTRÓNICA", "03"},
        Entry{ElectronicDocumentKind::factura, "factura", "Factura", "FACTURA ELECTRÓNICA", "01"},
        Entry{ElectronicDocumentKind::creditNote, "nota_credito", "Nota de crédito",
              "NOTA DE CRÉDITO ELECTRÓNICA", "07"},
    };
};

/// "BOLETA DE VENTA ELECTRÓNICA", "FACTURA ELECTRÓNICA" or "NOTA DE CRÉDITO ELECTRÓNICA".
QString printedTitleOf(ElectronicDocumentKind kind);
/// "03", "01" or "07".
QString sunatTypeOf(ElectronicDocumentKind kind);

/// Where an electronic document stands, as the backend writes it; a code that names no status reads as
/// pending.
enum class ElectronicDocumentStatus {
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

template <> struct EnumTable<ElectronicDocumentStatus> {
    using S = ElectronicDocumentStatus;
    struct Entry {
        S value;
        const char* code;
        const char* label;
        /// The screens offer to issue the document again.
        bool needsAction;
    };
    static constexpr std::array entries{
        Entry{S::pending, "PENDING", "Por enviar", false},
        Entry{S::blocked, "BLOCKED", "Detenido", true},
        Entry{S::invalid, "INVALID", "Por corregir", true},
        Entry{S::cancelled, "CANCELLED", "Cancelado", false},
        Entry{S::readyToSend, "READY_TO_SEND", "Enviando a SUNAT", false},
        Entry{S::sending, "SENDING", "Enviando a SUNAT", false},
        Entry{S::ticketPending, "TICKET_PENDING", "Enviando a SUNAT", false},
        Entry{S::submissionUnknown, "SUBMISSION_UNKNOWN", "Enviando a SUNAT", false},
        Entry{S::accepted, "ACCEPTED", "Aceptado", false},
        Entry{S::observed, "ACCEPTED_WITH_OBSERVATIONS", "Aceptado con observaciones", false},
        Entry{S::rejected, "REJECTED", "Rechazado", true},
        Entry{S::error, "ERROR", "Error", true},
        Entry{S::voidPending, "VOID_PENDING", "Anulación en curso", false},
        Entry{S::voided, "VOIDED", "Anulado", false},
    };
};

/// Blocked, invalid, rejected or error: the screens offer to issue again.
bool needsAction(ElectronicDocumentStatus status);

/// How an issued document is undone when its receipt is voided: a communication of withdrawal ("baja")
/// for a document the customer did not take, or a credit note.
enum class FiscalVoidMode { withdrawal, creditNote };

template <> struct EnumTable<FiscalVoidMode> {
    static constexpr std::array entries{
        CodedEntry<FiscalVoidMode>{FiscalVoidMode::withdrawal, "baja"},
        CodedEntry<FiscalVoidMode>{FiscalVoidMode::creditNote, "nota_credito"},
    };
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

        bool operator==(const Fields&) const = default;
    };

    explicit ElectronicDocument(Fields fields);

    const QString& id() const { return m.id; }
    const QString& receiptId() const { return m.receiptId; }
    const QString& ticketId() const { return m.ticketId; }
    ElectronicDocumentKind kind() const { return m.kind; }
    ElectronicDocumentStatus status() const { return m.status; }
    /// The documents of a sale are ordered by it.
    const QDateTime& createdAt() const { return m.createdAt; }
    /// For a credit note: the id of the document it cancels.
    const std::optional<QString>& referenceId() const { return m.referenceId; }
    const std::optional<CustomerSnapshot>& customer() const { return m.customer; }
    /// SUNAT's series and correlative once assigned.
    const std::optional<QString>& number() const { return m.number; }
    const std::optional<Money>& total() const { return m.total; }
    const std::optional<Money>& igv() const { return m.igv; }
    const std::optional<Money>& taxable() const { return m.taxable; }
    const std::optional<QString>& igvRate() const { return m.igvRate; }
    /// A date given alone reads as that day's local midnight.
    const std::optional<QDateTime>& issueDate() const { return m.issueDate; }
    const std::optional<QString>& hash() const { return m.hash; }
    const std::optional<QString>& qrText() const { return m.qrText; }
    const std::optional<QString>& message() const { return m.message; }
    /// The document that replaced this one; a replaced document no longer stands for its sale.
    const std::optional<QString>& replacedBy() const { return m.replacedBy; }
    const std::optional<FiscalVoidMode>& voidMode() const { return m.voidMode; }
    /// "waiting", "sent", "done" or "error".
    const std::optional<QString>& voidState() const { return m.voidState; }
    const std::optional<QString>& voidMessage() const { return m.voidMessage; }
    /// Issued in the invoicing provider's test environment.
    bool isTest() const { return m.isTest; }

    /// Numbered and past the statuses that come before sending.
    bool isRegistered() const;
    /// Registered and neither rejected nor in error.
    bool isPrintable() const;
    /// The Spanish state of the fiscal void, or no value when none is under way.
    std::optional<QString> voidLabel() const;

    /// No value unless "id", "receipt_id" and "ticket_id" are texts; every other key falls back leniently.
    /// Raises a JsonTypeError only when "kind", "status" or "void_mode" is neither text nor absent.
    static std::optional<ElectronicDocument> fromRow(const Json& row);

    bool operator==(const ElectronicDocument&) const = default;

private:
    Fields m;
};

} // namespace tepali
