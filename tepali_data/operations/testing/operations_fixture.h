#pragma once

#include <memory>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "tepali_core/base/clock.h"
#include "tepali_core/events/events.h"
#include "tepali_core/base/json.h"
#include "tepali_core/cash/payment.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/operations/operations_store.h"
#include "tepali_data/testing/temporary_database.h"

namespace tepali::test {

inline const QString business = QStringLiteral("biz-1");
inline const QString device = QStringLiteral("device-1");

/// A local time on the test day, 14 December 2026 in Lima.
QDateTime at(int hour, int minute = 0);

PaymentMethod cash();
PaymentMethod yape();

/// The mirrored "payment_methods" rows of `cash()` and `yape()`.
QList<Json> methodRows();

/// A sent line added by "w2".
TicketItem sentLine(const QString& id, qint64 priceCents, int quantity, const QDateTime& sentAt);

/// An open dine-in ticket of this device, opened by "w2", with its lines and tables.
Ticket dineIn(const QString& id, const QString& orderNumber, const QStringList& tables,
              QList<TicketItem> items, const QDateTime& openedAt);

/// A real encrypted file with the mirrored payment methods and an operations store on it; the store's
/// clock stands at 18:30 of the test day.
class OperationsFixture {
public:
    OperationsFixture();

    /// Closes the database and opens the file again with a new store.
    void reopen();

    void record(const PosEvent& event) const;
    /// The column "n" of a counting statement.
    qint64 count(const QString& sql, const QList<SqlValue>& parameters = {}) const;
    /// The decoded payload of one record; null when missing.
    Json payload(const QString& entity, const QString& id) const;
    /// One record's column, as text; none when NULL or missing.
    std::optional<QString> column(const QString& entity, const QString& id, const QString& name) const;
    /// Marks every waiting outbox operation accepted.
    void acceptOutbox() const;
    /// Runs statements on the store's connection.
    void execute(const QString& sql) const;

    TemporaryDatabase file;
    std::shared_ptr<FixedClock> clock;
    std::shared_ptr<TepaliLocalDatabase> database;
    std::unique_ptr<OperationsStore> store;
};

} // namespace tepali::test
