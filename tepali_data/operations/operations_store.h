#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/clock.h"
#include "tepali_core/sale/closed_sale.h"
#include "tepali_core/invoicing/einvoice.h"
#include "tepali_core/events/events.h"
#include "tepali_core/base/json.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/operations/operations_snapshot.h"
#include "tepali_data/operations/pulled_rows.h"

namespace tepali {

class KitchenOrderStore;
class OutboxRepository;
class PaymentMethodRows;
class TepaliLocalDatabase;
class Transaction;

/// The sales records of a linked device in "local_records": every event of the point of sale stored with
/// its outbox operations in one transaction, the working set rebuilt from the records, earlier sessions'
/// sales, and the rows of the business's other devices written in without overwriting unsent changes.
class OperationsStore {
public:
    /// The ten entities a pull writes; rows of any other are ignored.
    static const QSet<QString>& pulledEntities();

    OperationsStore(QString businessId, std::shared_ptr<TepaliLocalDatabase> database, QString deviceId,
                    std::shared_ptr<const Clock> clock = Clock::system());
    ~OperationsStore();
    OperationsStore(const OperationsStore&) = delete;
    OperationsStore& operator=(const OperationsStore&) = delete;

    /// Stores the event's records, its audit record, its kitchen orders and their outbox operations, and
    /// after a sale the device setting "last_receipt", all in one transaction: all of it or nothing.
    QCoro::Task<> record(PosEvent event) const;
    /// Operations not yet accepted by the server.
    QCoro::Task<qint64> pendingUploads() const;

    /// What the outbox holds now, taken once before the first page of a pull.
    QCoro::Task<PullGuard> pullGuard() const;
    /// Writes one page of pulled rows in one transaction. Rows that carry a change still waiting here (or,
    /// with a guard, queued here since the pull began) are left alone, device-only keys survive, kitchen
    /// orders are merged. A row that would not read back is not stored and is reported apart.
    QCoro::Task<PulledRowsApplied> applyPulled(QList<PulledRow> rows,
                                               std::optional<PullGuard> guard = std::nullopt) const;

    /// The working set: latest session, open tickets, that session's sales, recent kitchen orders, last
    /// receipt number. Fails whole on any record that does not read. With `kitchenOrderIds`, only the
    /// kitchen orders of these ids among those: a sync that knows which orders it pulled takes over
    /// those alone instead of reading and comparing every order of the day.
    QCoro::Task<OperationsSnapshot> load(std::optional<QSet<QString>> kitchenOrderIds = std::nullopt) const;
    /// The sales of the at most 500 newest receipts since `since`, grouped by cash session, newest opening
    /// first, without `excludeSessionId`. A sale whose records do not read is left out.
    QCoro::Task<QList<PreviousCashSales>> previousSales(std::optional<QString> excludeSessionId,
                                                        QDateTime since) const;
    /// The electronic documents of one receipt, oldest first.
    QCoro::Task<QList<ElectronicDocument>> documentsFor(QString ticketId, QString receiptId) const;

    /// The business whose records this store reads and writes.
    const QString& businessId() const { return m_businessId; }
    /// The kitchen orders among these records: the very store the events write them through, so that
    /// orders coming back from the kitchen display merge with what the sales stored.
    const KitchenOrderStore& kitchenOrders() const { return *m_kitchenOrders; }

    /// Decoded payloads of this business's records of `entity`, in stored order, narrowed by every filter
    /// given. An empty list of tickets gives nothing.
    QList<Json> _records(Transaction& transaction, const QString& entity,
                         const std::optional<QString>& cashSessionId = std::nullopt,
                         const std::optional<QString>& state = std::nullopt,
                         const std::optional<QStringList>& ticketIds = std::nullopt) const;
    /// The rows whose value at `key` is the text `value`.
    static QList<Json> _where(const QList<Json>& rows, std::string_view key, const QString& value);

private:
    PaymentMethodRows methodRows(Transaction& transaction) const;
    std::optional<Json> latestSession(Transaction& transaction) const;
    QList<Json> sessionRefunds(Transaction& transaction, const QString& sessionId) const;
    OperationsSnapshot readWorkingSet(Transaction& transaction) const;
    QList<PreviousCashSales> readPreviousSales(Transaction& transaction,
                                               const std::optional<QString>& excludeSessionId,
                                               const QDateTime& since) const;
    std::optional<ClosedSale> saleOf(const Json& receiptRow, const QList<Json>& ticketRows,
                                     const QHash<QString, QList<Json>>& itemsByTicket,
                                     const QHash<QString, QList<Json>>& linksByTicket,
                                     const QList<Json>& paymentRows,
                                     const QHash<QString, QList<Json>>& refundsByReceipt,
                                     const QHash<QString, QList<Json>>& documentsByReceipt,
                                     const PaymentMethodRows& methods, const QString& sessionId) const;

    void writeRecord(Transaction& transaction, const QString& entity, const QString& id,
                     const std::optional<QString>& ticketId, const std::optional<QString>& cashSessionId,
                     const std::optional<QString>& state, const QDateTime& createdAt,
                     const Json& payload) const;
    QSet<OutboxRowKey> skipSet(Transaction& transaction, const std::optional<PullGuard>& guard) const;
    PulledRowsApplied applyWithin(Transaction& transaction, const QList<PulledRow>& rows,
                                  const std::optional<PullGuard>& guard) const;

    QString m_businessId;
    std::shared_ptr<TepaliLocalDatabase> m_database;
    QString m_deviceId;
    std::shared_ptr<const Clock> m_clock;
    std::shared_ptr<OutboxRepository> m_outbox;
    DeviceSettingsStore m_settings;
    std::unique_ptr<KitchenOrderStore> m_kitchenOrders;
};

} // namespace tepali
