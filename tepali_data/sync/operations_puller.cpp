/*
 * Pulls operations page by page and applies each page before fetching the next, so what was
 * applied stays even if a later page fails. The start comes from two settings: the resume state of
 * a pull that was cut short, else the watermark of the last complete one. Both are written only
 * after the loop, which is why an error on the way leaves the start untouched and the next call
 * reads those rows again.
 */
#include "tepali_data/sync/operations_puller.h"

#include <utility>

#include "tepali_core/base/json_fields.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/operations/operations_store.h"

namespace tepali {

std::optional<OperationsPuller::Resume> OperationsPuller::Resume::parse(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) {
        return std::nullopt;
    }
    const std::optional<Json> json = parseJson(*text);
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    Resume resume;
    resume.since = exactText(*json, "since");
    resume.watermark = exactText(*json, "watermark");
    // A fraction is cut off, so 12.9 gives 12, while the text "7" is no number here and gives 0.
    resume.afterSeq = truncatedNumber(json->value("after_seq", Json())).value_or(0);
    return resume;
}

Json OperationsPuller::Resume::toJson() const {
    return Json{{"since", textOrNull(since)}, {"watermark", textOrNull(watermark)}, {"after_seq", afterSeq}};
}

OperationsPuller::OperationsPuller(std::shared_ptr<OperationsStore> store, QString businessId,
                                   std::shared_ptr<DeviceSettingsStore> settings,
                                   std::shared_ptr<OpsPullSource> source)
    : m_store(std::move(store))
    , m_businessId(std::move(businessId))
    , m_settings(std::move(settings))
    , m_source(std::move(source)) {}

QCoro::Task<OpsPullReport> OperationsPuller::pullAll() {
    QCoro::Task<std::optional<QString>> readResume = m_settings->read(device_setting::opsPullResume);
    const std::optional<Resume> resume = Resume::parse(co_await std::move(readResume));
    QCoro::Task<std::optional<QString>> readWatermark = m_settings->read(device_setting::opsWatermark);
    const std::optional<QString> stored = co_await std::move(readWatermark);

    std::optional<QString> since;
    // An interrupted pull keeps its own start, since its sequence position was reached from there.
    if (resume && resume->since) {
        since = resume->since;
    } else if (stored && !stored->isEmpty()) {
        since = stored;
    }
    std::optional<QString> watermark = resume ? resume->watermark : std::nullopt;
    qint64 afterSeq = resume ? resume->afterSeq : 0;

    // One guard is taken before the first fetch and goes with every page of this pull.
    QCoro::Task<PullGuard> takeGuard = m_store->pullGuard();
    const PullGuard guard = co_await std::move(takeGuard);

    OpsPullReport report;
    bool complete = false;
    for (int pages = 0; pages < kMaxPages && !complete; ++pages) {
        QCoro::Task<OpsPage> fetch = m_source->fetch(afterSeq, m_businessId, kPageSize, since);
        const OpsPage page = co_await std::move(fetch);
        // The first mark is kept because rows may arrive during the pull. If it is 511 and five
        // more rows come in, the next pull reads those five again instead of risking a gap.
        if (!watermark) {
            watermark = page.watermark;
        }
        if (!report.configSeqs) {
            report.configSeqs = page.configSeqs;
        }
        QCoro::Task<PulledRowsApplied> apply = m_store->applyPulled(page.rows, guard);
        const PulledRowsApplied applied = co_await std::move(apply);
        report.applied += applied.applied;
        report.kitchenOrderIds.unite(applied.kitchenOrderIds);
        report.refused << applied.refused;
        // The server's own word decides, not what could be read of the page: its rows may all have
        // been left out as too deep. A page that moves nowhere would only come back the same.
        complete = !page.more || page.lastSeq <= afterSeq;
        afterSeq = page.lastSeq;
    }

    // A pull that ends exactly on its last allowed page is complete too, as the flag is set within
    // that round.
    if (complete) {
        // Without a usable mark the stored one stays, and the next pull starts from the same
        // point.
        if (watermark && !watermark->isEmpty()) {
            QCoro::Task<> saveWatermark = m_settings->write(device_setting::opsWatermark, *watermark);
            co_await std::move(saveWatermark);
        }
        // The empty text stands for no resume state; `Resume::parse` reads it as none.
        QCoro::Task<> clearResume = m_settings->write(device_setting::opsPullResume, QString());
        co_await std::move(clearResume);
    } else {
        // With pages of 10 rows and a start after 1, fifty pages end at sequence 501, and the next
        // call asks for what follows it.
        const Resume stopped{since, watermark, afterSeq};
        QCoro::Task<> saveResume =
            m_settings->write(device_setting::opsPullResume, dumpJson(stopped.toJson()));
        co_await std::move(saveResume);
    }
    co_return report;
}

} // namespace tepali
