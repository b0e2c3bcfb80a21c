// Writes a stream of transactions to an encrypted local database and reports each commit on its
// output, until it is killed. The crash-safety test kills it at different moments and then checks
// that the file holds every reported transaction whole and no partial one.
//
// Usage: database_crash_writer FOLDER  (the database key is read from the first line of input)

#include <cstdio>

#include <QCoreApplication>
#include <QTextStream>

#include <qcoro/qcorotask.h>

#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/outbox/outbox_repository.h"

namespace {

using namespace tepali;

// Bounds the run when nobody kills the writer.
constexpr int maximumTransactions = 5000;

QCoro::Task<> writeStream(std::shared_ptr<TepaliLocalDatabase> database) {
    const DeviceSettingsStore settings(database);
    const QString lastName = QStringLiteral("crash_last");
    const std::optional<QString> last = co_await settings.read(lastName);
    const int first = last ? last->toInt() + 1 : 1;
    auto opNumber = std::make_shared<int>(0);
    const OutboxRepository outbox(
        database, [first, opNumber] { return QStringLiteral("op-%1-%2").arg(first).arg(++*opNumber); });
    const QString padding(1500, u'x');
    for (int number = first; number < first + maximumTransactions; ++number) {
        auto body = [&, number](Transaction& transaction) {
            const QString ticketId = QStringLiteral("t-%1").arg(number);
            const Json ticket{{"id", ticketId}, {"business_id", "b1"}, {"note", padding}};
            database->localRecords().insert(
                transaction,
                LocalRecordsCompanion::insert(QStringLiteral("tickets"), ticketId, QStringLiteral("b1"),
                                              QDateTime::fromSecsSinceEpoch(number), dumpJson(ticket)));
            outbox.enqueueWithin(transaction, QStringLiteral("tickets"), ticket);
            outbox.enqueueWithin(transaction, QStringLiteral("ticket_items"),
                                 Json{{"id", QStringLiteral("i-%1").arg(number)}, {"business_id", "b1"}});
            settings.writeWithin(transaction, lastName, QString::number(number));
        };
        co_await database->transaction(std::move(body));
        std::printf("committed %d\n", number);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: database_crash_writer FOLDER\n");
        return 2;
    }
    QTextStream input(stdin);
    const QString key = input.readLine().trimmed();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    auto database = TepaliLocalDatabase::openEncrypted(key, {folder, folder});
    QCoro::waitFor(writeStream(database));
    QCoro::waitFor(database->close());
    return 0;
}
