#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "tepali_core/cash/cash_movement.h"
#include "tepali_core/cash/cash_session.h"
#include "tepali_core/base/clock.h"
#include "tepali_core/sale/closed_sale.h"
#include "tepali_core/invoicing/einvoice.h"
#include "tepali_core/events/events.h"
#include "tepali_core/base/json.h"
#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/cash/payment.h"
#include "tepali_core/sale/receipt.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

/// One record to store: a "local_records" row and, unless it carries a kitchen order, the outbox
/// operation of its row.
struct RecordWrite {
    QString entity;
    /// The row stored and sent, in key order.
    Json row;
    /// Keys beginning "local_", stored after the row and never sent; an empty object for most entities.
    Json localExtras = Json::object();
    QDateTime createdAt;
    std::optional<QString> ticketId{};
    std::optional<QString> cashSessionId{};
    std::optional<QString> state{};
    /// Set only on a kitchen-order write, which goes to the kitchen-order store instead.
    std::optional<KitchenOrder> kitchenOrder{};

    /// The stored payload: the row's keys followed by the device-only keys.
    Json payload() const;
};

/// The payment method of a stored "payments" or "refunds" row.
using MethodOf = std::function<PaymentMethod(const Json& row)>;

/// The operation rows of every entity the point of sale writes: events become record writes, and stored
/// or pulled rows read back into domain values.
class OperationRows {
public:
    /// The backend id of a payment method; raises when the business has none for it.
    using MethodId = std::function<QString(const PaymentMethod& method)>;

    OperationRows(QString businessId, QString deviceId, MethodId methodId,
                  std::shared_ptr<const Clock> clock = Clock::system());

    /// The writes of one event in write order. `storedLinks` are the stored "ticket_tables" rows of the
    /// event's ticket, used only for a change of tables. Raises, before anything is stored, for a ticket
    /// without its opening worker, a line without the worker who added it, or an unconfigured method.
    QList<RecordWrite> writesFor(const PosEvent& event, const QList<Json>& storedLinks = {}) const;

    /// UTC ISO-8601 with milliseconds and a final "Z".
    static QString timestamp(const QDateTime& time);

    // Readers of stored and pulled rows. A missing or unreadable required key raises the format error
    // "Falta «key» en un registro guardado en el equipo"; an optional text of another JSON type raises
    // a type error; the domain constructors' refusals pass through.

    /// A ticket with the lines and the table links of its ticket; links switched off are skipped.
    static Ticket ticketFrom(const Json& row, const QList<Json>& itemRows, const QList<Json>& linkRows);
    static TicketItem itemFrom(const Json& row);
    static Receipt receiptFrom(const Json& row);
    static Payment paymentFrom(const Json& row, const MethodOf& methodOf);
    static Refund refundFrom(const Json& row, const MethodOf& methodOf);
    static CashMovement movementFrom(const Json& row);
    /// Replays the session: opened, its movements, payments and refunds in id order, then closed when
    /// the row says "closed".
    static CashSession sessionFrom(const Json& row, const MethodOf& methodOf, const QList<Json>& movementRows,
                                   const QList<Json>& paymentRows, const QList<Json>& refundRows);
    /// Rows that are not documents are dropped; the rest oldest first.
    static QList<ElectronicDocument> documentsFrom(const QList<Json>& rows);
    /// The table of one active link row; raises for an active link without a table.
    static std::optional<QString> linkedTable(const Json& linkRow);

    static QString _text(const Json& row, std::string_view key);
    static qint64 _int(const Json& row, std::string_view key);
    static std::optional<QDateTime> _dateOrNull(const Json& row, std::string_view key);
    static QDateTime _date(const Json& row, std::string_view key);
    /// A text, or no value for JSON null or a missing key.
    static std::optional<QString> _optionalText(const Json& row, std::string_view key);
    /// Sorted by the text of their "id", which for UUID v7 ids is the order they were made.
    static QList<Json> _byId(QList<Json> rows);

    RecordWrite _ticket(const Ticket& ticket, const QDateTime& time,
                        const std::optional<QString>& cashSessionId = std::nullopt,
                        const std::optional<QDateTime>& paidAt = std::nullopt) const;
    RecordWrite _item(const TicketItem& item, const QString& ticketId, const QDateTime& time) const;
    QList<RecordWrite> _tables(const Ticket& ticket, const QDateTime& time) const;
    RecordWrite _link(const QString& ticketId, const QString& linkId, const QString& tableId, bool active,
                      const QDateTime& createdAt) const;
    QList<RecordWrite> _tableLinks(const Ticket& ticket, const QList<Json>& storedLinks,
                                   const QDateTime& time) const;
    RecordWrite _payment(const ClosedSale& sale, const Payment& payment) const;
    RecordWrite _receipt(const ClosedSale& sale,
                         const std::optional<QString>& voidSessionId = std::nullopt) const;
    RecordWrite _refund(const Refund& refund, const QString& cashSessionId) const;
    RecordWrite _session(const CashSession& session) const;
    RecordWrite _movement(const CashSession& session, const CashMovement& movement) const;
    RecordWrite _audit(const QString& action, const QString& entity, const std::optional<QString>& entityId,
                       const std::optional<QString>& workerId, const QDateTime& at, Json details,
                       const std::optional<QString>& id = std::nullopt) const;
    RecordWrite _kitchen(const KitchenOrder& order) const;
    QList<RecordWrite> _sale(const ClosedSale& sale, const QList<TicketItem>& sentItems, bool neverSaved,
                             const std::optional<KitchenOrder>& kitchenOrder) const;

private:
    QList<RecordWrite> writes(const TicketSaved& event, const QList<Json>& storedLinks) const;
    QList<RecordWrite> writes(const TicketTablesChanged& event, const QList<Json>& storedLinks) const;
    QList<RecordWrite> writes(const ItemVoided& event, const QList<Json>& storedLinks) const;
    QList<RecordWrite> writes(const TicketVoided& event, const QList<Json>& storedLinks) const;
    QList<RecordWrite> writes(const SaleClosed& event, const QList<Json>& storedLinks) const;
    QList<RecordWrite> writes(const ReceiptVoided& event, const QList<Json>& storedLinks) const;
    QList<RecordWrite> writes(const CashOpened& event, const QList<Json>& storedLinks) const;
    QList<RecordWrite> writes(const CashMovementAdded& event, const QList<Json>& storedLinks) const;
    QList<RecordWrite> writes(const CashClosed& event, const QList<Json>& storedLinks) const;
    QList<RecordWrite> writes(const Audited& event, const QList<Json>& storedLinks) const;

    /// The given time, or the time of writing when it is not a valid time.
    QDateTime orNow(const std::optional<QDateTime>& time) const;

    QString m_businessId;
    QString m_deviceId;
    MethodId m_methodId;
    std::shared_ptr<const Clock> m_clock;
};

} // namespace tepali
