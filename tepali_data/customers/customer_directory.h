#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/clock.h"
#include "tepali_core/invoicing/customer.h"
#include "tepali_data/mirror/mirror_store.h"
#include "tepali_data/outbox/outbox_repository.h"

namespace tepali {

/// The business's saved customers: read from the configuration mirror, and saved at the cash desk into
/// the mirror and the outbox together, so that a customer saved offline is found again at once and
/// reaches the backend with the next push.
class CustomerDirectory {
public:
    CustomerDirectory(QString businessId, std::shared_ptr<TepaliLocalDatabase> database,
                      std::shared_ptr<const MirrorStore> mirror,
                      std::shared_ptr<const OutboxRepository> outbox,
                      std::shared_ptr<const Clock> clock = Clock::system());

    /// The business's active customers, one per document (the row with the highest "sync_seq" wins, the
    /// later one on a tie), sorted by name. Unreadable rows are skipped.
    QCoro::Task<QList<Customer>> load() const;

    /// Stores the customer as the mirror's row of its id and queues it for the backend, in one
    /// transaction: both or neither. Answers the customer as stored (trimmed, number normalised).
    QCoro::Task<Customer> save(Customer customer, QString workerId) const;

private:
    /// A text trimmed; none when absent or blank.
    static std::optional<QString> _optional(const std::optional<QString>& text);

    QString m_businessId;
    std::shared_ptr<TepaliLocalDatabase> m_database;
    std::shared_ptr<const MirrorStore> m_mirror;
    std::shared_ptr<const OutboxRepository> m_outbox;
    std::shared_ptr<const Clock> m_clock;
};

} // namespace tepali
