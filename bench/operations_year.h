#pragma once

#include <memory>

#include <QDateTime>
#include <QList>
#include <QString>

#include "tepali_core/base/json.h"
#include "tepali_core/cash/payment.h"
#include "tepali_core/events/events.h"
#include "tepali_core/sale/ticket.h"
#include "tepali_data/database/tepali_local_database.h"

/// A year of a busy restaurant's sales in one encrypted file, made once and kept in the benchmarks'
/// cache folder, with the invented sales it is made of.
namespace tepali::bench {

inline const QString business = QStringLiteral("biz-bench");
inline const QString device = QStringLiteral("device-bench");
inline const PaymentMethod cash(QStringLiteral("efectivo"), QStringLiteral("Efectivo"), PaymentKind::cash);
inline const PaymentMethod yape(QStringLiteral("yape"), QStringLiteral("Yape"), PaymentKind::yape);

constexpr int yearDays = 365;
constexpr int ticketsPerDay = 274;
constexpr int openTickets = 20;

/// The mirrored rows of the two payment methods.
QList<Json> methodRows();
QString idOf(const char* kind, qint64 number);
/// 08:00 of the year's day `day`.
QDateTime dayStart(int day);
Ticket ticketOf(qint64 number, int lines, const QDateTime& openedAt, TicketStatus status);
/// A charged ticket of `lines` lines paid half in cash, half by Yape.
SaleClosed saleOf(qint64 number, int lines, const QString& sessionId, const QDateTime& at);
std::shared_ptr<TepaliLocalDatabase> openFile(bool encrypted, const QString& folder, const QString& key);
/// Mirrors the payment methods, as the records of sales refer to them.
void mirrorMethods(TepaliLocalDatabase& database);

/// The folder of the cached year file and its key (empty before the file was made).
QString yearFolder();
QString yearKey();
/// Makes the year file unless the cache holds it.
void makeYearFile();

} // namespace tepali::bench
