/*
 * Keeps the catalogue tabs and the selected one, in memory and in the back end.
 */
#include "apps/tepali_pos/data/pos_data.h"

#include <algorithm>
#include <utility>

namespace tepali {

QCoro::Task<> PosData::selectCatalogTab(std::optional<QString> id) {
    if (id == m_selectedTabId) {
        co_return;
    }
    // The selection shows at once and is stored afterwards, so a failed store doesn't undo it.
    m_selectedTabId = id;
    notifyChanged();
    auto storing = m_backend->storeSelectedCatalogTab(std::move(id));
    co_await std::move(storing);
}

// A selected id without a tab reads as none but isn't cleared, so it counts again if that tab
// returns.
std::optional<QString> PosData::selectedCatalogTabId() const {
    if (!m_selectedTabId) {
        return std::nullopt;
    }
    const QString& id = *m_selectedTabId;
    const bool exists = std::any_of(m_catalogTabs.cbegin(), m_catalogTabs.cend(),
                                    [&id](const CatalogTab& tab) { return tab.id() == id; });
    return exists ? m_selectedTabId : std::nullopt;
}

QCoro::Task<> PosData::saveCatalogTabs(QList<CatalogTab> tabs) {
    QPointer<PosData> self(this);
    const QList<CatalogTab> normalized = CatalogTab::normalize(tabs);
    // Unlike the selection, tabs are stored first: if that fails, the old ones stay.
    auto storing = m_backend->storeCatalogTabs(normalized);
    co_await std::move(storing);
    if (!self) {
        co_return;
    }
    m_catalogTabs = normalized;
    notifyChanged();
}

void PosData::restoreCatalogTabs(const QList<CatalogTab>& tabs, const std::optional<QString>& selected) {
    m_catalogTabs = CatalogTab::normalize(tabs);
    // An empty id is taken as no selection.
    m_selectedTabId = selected && !selected->isEmpty() ? selected : std::nullopt;
}

} // namespace tepali
