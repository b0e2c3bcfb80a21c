#pragma once

#include <array>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/json.h"
#include "tepali_core/base/money.h"
#include "tepali_core/sale/service_mode.h"

namespace tepali {

class Product;

/// Where a ticket line stands: pending lines may still change, sent lines can only be voided.
enum class ItemStatus { pending, sent, voided };

template <> struct EnumTable<ItemStatus> {
    static constexpr std::array entries{
        CodedEntry<ItemStatus>{ItemStatus::pending, "pending"},
        CodedEntry<ItemStatus>{ItemStatus::sent, "sent"},
        CodedEntry<ItemStatus>{ItemStatus::voided, "voided"},
    };
    static constexpr const char* unknownCode = "Estado de ítem desconocido";
};

/// Only open tickets change; paid and voided are final.
enum class TicketStatus { open, paid, voided };

template <> struct EnumTable<TicketStatus> {
    static constexpr std::array entries{
        CodedEntry<TicketStatus>{TicketStatus::open, "open"},
        CodedEntry<TicketStatus>{TicketStatus::paid, "paid"},
        CodedEntry<TicketStatus>{TicketStatus::voided, "voided"},
    };
    static constexpr const char* unknownCode = "Estado de ticket desconocido";
};

/// A modifier option chosen on a line, with names and extra price frozen when the line was made so
/// that later catalogue edits leave sold lines alone.
class SelectedOption {
public:
    SelectedOption(QString modifierId, QString modifierName, QString optionId, QString optionName,
                   Money extraPrice);

    const QString& modifierId() const { return m_modifierId; }
    const QString& modifierName() const { return m_modifierName; }
    const QString& optionId() const { return m_optionId; }
    const QString& optionName() const { return m_optionName; }
    Money extraPrice() const { return m_extraPrice; }

    /// {"modifier_id", "modifier_name", "option_id", "option_name", "extra_price_cents"}.
    Json toJson() const;

    /// Requires the four texts; "extra_price_cents" may be any number (fraction dropped) or a numeric
    /// text. Raises a JSON type error naming the missing key.
    static SelectedOption fromJson(const Json& json);

    bool operator==(const SelectedOption&) const = default;

private:
    QString m_modifierId;
    QString m_modifierName;
    QString m_optionId;
    QString m_optionName;
    Money m_extraPrice;
};

/// The options chosen when adding a product: modifier id → option ids in the order chosen.
using OptionSelections = QHash<QString, QStringList>;

/// One line of a ticket. Lines are never merged: the same product added twice gives two lines.
class TicketItem {
public:
    struct Fields {
        QString id{};
        QString productId{};
        /// The product's name when the line was added.
        QString name{};
        Money unitPrice{};
        int quantity = 1;
        QList<SelectedOption> selections{};
        std::optional<QString> note{};
        ItemStatus status = ItemStatus::pending;
        /// The worker who added the line.
        std::optional<QString> addedBy{};
        std::optional<QString> voidReason{};
        /// The worker who authorised the void.
        std::optional<QString> voidedBy{};
        std::optional<QDateTime> voidedAt{};
        /// When the line was sent to the kitchen.
        std::optional<QDateTime> sentAt{};

        bool operator==(const Fields&) const = default;
    };

    /// The fields `copyWith` can replace; unset ones are kept.
    struct Changes {
        std::optional<int> quantity{};
        std::optional<QDateTime> sentAt{};
        std::optional<ItemStatus> status{};
        std::optional<QString> voidReason{};
        std::optional<QDateTime> voidedAt{};
        std::optional<QString> voidedBy{};
    };

    /// Takes the fields as they are: stored lines are read back without the checks of a new line.
    explicit TicketItem(Fields fields);

    /// A new pending line of a catalogue product; checks, in order, that the product is sellable,
    /// the quantity, the typed price of an open-price product and the chosen options.
    static TicketItem fromProduct(const Product& product, const QString& id, const QString& addedBy,
                                  const std::optional<Money>& typedPrice = std::nullopt, int quantity = 1,
                                  const OptionSelections& selections = {},
                                  const std::optional<QString>& note = std::nullopt);

    const Fields& fields() const { return m; }
    const QString& id() const { return m.id; }
    const QString& productId() const { return m.productId; }
    const QString& name() const { return m.name; }
    Money unitPrice() const { return m.unitPrice; }
    int quantity() const { return m.quantity; }
    const QList<SelectedOption>& selections() const { return m.selections; }
    const std::optional<QString>& note() const { return m.note; }
    ItemStatus status() const { return m.status; }
    const std::optional<QString>& addedBy() const { return m.addedBy; }
    const std::optional<QString>& voidReason() const { return m.voidReason; }
    const std::optional<QString>& voidedBy() const { return m.voidedBy; }
    const std::optional<QDateTime>& voidedAt() const { return m.voidedAt; }
    const std::optional<QDateTime>& sentAt() const { return m.sentAt; }

    /// The unit price plus the extra price of every chosen option.
    Money unitTotal() const;
    /// `unitTotal` times the quantity; zero for a voided line.
    Money total() const;
    /// `unitTotal` times the quantity, also for a voided line (what it was worth).
    Money originalTotal() const;

    TicketItem copyWith(const Changes& changes) const;

    bool operator==(const TicketItem&) const = default;

private:
    Fields m;
};

/// A table's bill or a take-away order. Immutable: every change returns a new ticket, and a ticket
/// that is no longer open refuses every change with "El ticket ya está cerrado".
class Ticket {
public:
    struct Fields {
        QString id{};
        ServiceMode mode = ServiceMode::dineIn;
        /// Lines in the order they were added.
        QList<TicketItem> items{};
        /// The tables the ticket sits on, without repeats; empty for take-away.
        QStringList tableIds{};
        TicketStatus status = TicketStatus::open;
        /// The daily order number's text ("A-17"), set once.
        std::optional<QString> orderNumber{};
        /// Set by the backend when the same table was opened on two devices while offline.
        bool needsReview = false;
        std::optional<QString> openedBy{};
        std::optional<QDateTime> openedAt{};
        std::optional<QString> voidReason{};
        /// The worker who authorised the void.
        std::optional<QString> voidedBy{};
        std::optional<QDateTime> voidedAt{};
        /// The device that opened the ticket, when known from its record.
        std::optional<QString> deviceId{};
        /// The take-away customer's name, cleaned by `cleanCustomerName`.
        std::optional<QString> customerName{};

        bool operator==(const Fields&) const = default;
    };

    /// Drops repeated table ids and cleans the customer name.
    explicit Ticket(Fields fields);

    /// The warning the sale screen shows for a ticket that `needsReview`.
    static QString reviewWarning();

    /// Trimmed, inner white space runs made one space, cut to 30 characters; none when empty.
    static std::optional<QString> cleanCustomerName(const std::optional<QString>& name);

    const Fields& fields() const { return m; }
    const QString& id() const { return m.id; }
    ServiceMode mode() const { return m.mode; }
    const QList<TicketItem>& items() const { return m.items; }
    const QStringList& tableIds() const { return m.tableIds; }
    TicketStatus status() const { return m.status; }
    const std::optional<QString>& orderNumber() const { return m.orderNumber; }
    bool needsReview() const { return m.needsReview; }
    const std::optional<QString>& openedBy() const { return m.openedBy; }
    const std::optional<QDateTime>& openedAt() const { return m.openedAt; }
    const std::optional<QString>& voidReason() const { return m.voidReason; }
    const std::optional<QString>& voidedBy() const { return m.voidedBy; }
    const std::optional<QDateTime>& voidedAt() const { return m.voidedAt; }
    const std::optional<QString>& deviceId() const { return m.deviceId; }
    const std::optional<QString>& customerName() const { return m.customerName; }

    bool isOpen() const { return m.status == TicketStatus::open; }
    /// Lines that are not voided.
    QList<TicketItem> activeItems() const;
    /// No line that is not voided.
    bool isEmpty() const;
    Money total() const;
    /// The sum of the quantities of the active lines.
    int itemCount() const;
    /// Lines not yet sent to the kitchen, in order.
    QList<TicketItem> pendingItems() const;
    bool hasPendingItems() const;

    /// Appends the line; equal products are never merged.
    Ticket addItem(const TicketItem& item) const;
    /// A pending line gets the quantity; 0 or less removes it.
    Ticket changeQuantity(const QString& itemId, int quantity) const;
    /// Drops a pending line; a sent line is voided with a reason instead.
    Ticket removePendingItem(const QString& itemId) const;
    /// Replaces the tables of a dine-in ticket (at least one).
    Ticket withTables(const QStringList& tableIds) const;
    /// Take-away clears the tables, dine-in keeps them; refused once a line went to the kitchen.
    Ticket withMode(ServiceMode mode) const;
    Ticket withCustomerName(const std::optional<QString>& name) const;
    /// Sets the order number only when the ticket has none.
    Ticket withOrderNumber(const QString& orderNumber) const;
    /// Fills the opening worker and time where missing; works on any status.
    Ticket opened(const QDateTime& at, const QString& workerId) const;
    /// Every pending line becomes sent at `at`.
    Ticket markPendingAsSent(const QDateTime& at) const;
    /// Refused for a ticket without active lines.
    Ticket markPaid() const;
    /// Voids one sent line with the trimmed reason.
    Ticket voidItem(const QString& itemId, const QDateTime& at, const QString& voidedBy,
                    const QString& reason) const;
    /// Voids the ticket: sent lines become voided, pending lines are dropped.
    Ticket voidTicket(const QDateTime& at, const QString& voidedBy, const QString& reason) const;
    /// Appends the pending lines of `other` that this ticket lacks, so that merging a newer copy with
    /// unsaved local lines neither loses nor doubles a line. Unchanged when nothing is missing.
    Ticket withPendingFrom(const Ticket& other) const;

    bool operator==(const Ticket&) const = default;

private:
    void ensureOpen() const;
    qsizetype indexOfItem(const QString& itemId) const;

    Fields m;
};

} // namespace tepali
