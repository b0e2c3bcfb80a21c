#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/json.h"
#include "tepali_data/sync/ops_page.h"
#include "tepali_data/sync/ops_pull_source.h"

namespace tepali {

class DeviceSettingsStore;
class OperationsStore;

/// What one call of `OperationsPuller::pullAll` brought in.
struct OpsPullReport {
    /// Rows the applier wrote, summed over the pages.
    qint64 applied = 0;
    /// The ids of the kitchen orders the applier merged, over all pages.
    QSet<QString> kitchenOrderIds;
    /// The configuration sequences of the first page that carried them.
    std::optional<ConfigSequences> configSeqs;
    /// Rows the applier left out because they do not read, over all pages.
    QList<RefusedPulledRow> refused;
};

/// Brings the operations of the business's devices into the local records, page by page after
/// the watermark of the last complete pull ("ops_watermark"). A pull that reaches its page limit
/// keeps where it stopped ("ops_pull_resume") and the next call goes on from there; only a complete
/// pull moves the watermark, to the one the backend gave on the pull's first page. A failure
/// leaves both settings as they were, so the next call repeats the same start.
class OperationsPuller {
public:
    static constexpr int kPageSize = 500;
    static constexpr int kMaxPages = 50;

    /// Where a pull that stopped at its page limit goes on.
    struct Resume {
        std::optional<QString> since;
        std::optional<QString> watermark;
        qint64 afterSeq = 0;

        /// Reads the stored setting; no value for none, the empty text, text that is not JSON or
        /// JSON that is not an object. Keys that are not texts (or, for "after_seq", not a number)
        /// read as none (or 0).
        static std::optional<Resume> parse(const std::optional<QString>& text);
        /// {"since", "watermark", "after_seq"}, absent texts as null.
        Json toJson() const;
    };

    OperationsPuller(std::shared_ptr<OperationsStore> store, QString businessId,
                     std::shared_ptr<DeviceSettingsStore> settings, std::shared_ptr<OpsPullSource> source);

    /// One pull of at most 50 pages. Errors of a fetch, of the applier or of the database reach the
    /// caller; pages applied before stay applied.
    QCoro::Task<OpsPullReport> pullAll();

private:
    std::shared_ptr<OperationsStore> m_store;
    QString m_businessId;
    std::shared_ptr<DeviceSettingsStore> m_settings;
    std::shared_ptr<OpsPullSource> m_source;
};

} // namespace tepali
