#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QPointer>
#include <QWidget>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/base/clock.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/catalog/catalog_tab.h"
#include "tepali_core/sale/service_mode.h"

class QLineEdit;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace tepali {

class CatalogTabBar;
class CategoryChips;
class PosData;
class TicketEditor;

/// What the sale screen does with the catalogue's requests.
struct SaleCatalogActions {
    std::function<void(std::optional<QString>)> onCategoryChanged;
    std::function<void(ServiceMode)> onModeChanged;
    /// A card was tapped: the product and the card, where the flight to the ticket starts.
    std::function<void(const Product&, QWidget*)> onProductTapFrom;
    std::function<void()> onOpenTables;
    /// Opens the cash session; none when the worker may not.
    std::function<void()> onOpenCash;
};

/// What only a linked device knows about its catalogue: the photo address of a product and whether
/// a configuration download is under way. The demonstration has no photos and downloads nothing.
struct CatalogDevice {
    std::function<std::optional<QString>(const Product&)> photoOf = [](const Product&) {
        return std::optional<QString>();
    };
    std::function<bool()> refreshing = [] { return false; };
};

/// The product side of the sale screen: the header, the cash banner, the search or the category
/// chips or the tools of the selected quick tab, the product grid or an empty state, and the bar of
/// quick tabs while the catalogue is at least 300 pixels high. It draws itself again on every
/// change of the model and of the ticket under edit, and keeps only its search.
class SaleCatalog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabBarFrom = 300;

    /// The compact drawer button stands first on the header's right while the worker may fire the drawer.
    SaleCatalog(PosData& model, PosWorker worker, std::optional<QString> categoryId,
                const TicketEditor* ticket, SaleCatalogActions actions,
                std::shared_ptr<const Clock> now = Clock::system(), CatalogDevice device = {},
                QWidget* parent = nullptr);

    /// The sale screen's chosen category changed.
    void setCategoryId(std::optional<QString> categoryId);
    bool searchOpen() const { return m_searchOpen; }
    /// The products the content shows now, in order.
    const QList<Product>& shownProducts() const { return m_shown; }
    /// The quick tab shown, if any.
    std::optional<CatalogTab> currentTab() const;

    /// Draws everything again from the model, the ticket and the search.
    void rebuild();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// What the content area shows; the same key shows the same content, which is then kept.
    struct ContentKey {
        enum class Kind { grid, noMatch, emptyCategory, emptyTab, downloading, noProducts };
        Kind kind;
        QList<Product> shown;
        /// The grid's category colours.
        QList<ProductCategory> categories;
        std::optional<CatalogTab> tab;
        bool operator==(const ContentKey&) const = default;
    };

    void openSearch();
    void closeSearch();
    void selectTab(std::optional<QString> id);
    void newTab();
    void editTab(const CatalogTab& tab);
    void addPlates(const CatalogTab& tab);
    QList<Product> productsToShow(const QString& query, const QList<Product>& all,
                                  const std::optional<CatalogTab>& tab) const;
    ContentKey contentKeyFor(const QString& query, const QList<Product>& all,
                             const std::optional<CatalogTab>& tab) const;
    QWidget* buildContent(const ContentKey& key);
    void rebuildTop();
    void placeTop();
    int occupiedTables() const;

    PosData& m_data;
    PosWorker m_worker;
    std::optional<QString> m_categoryId;
    const TicketEditor* m_ticket;
    SaleCatalogActions m_actions;
    std::shared_ptr<const Clock> m_now;
    CatalogDevice m_device;
    QPointer<QWidget> m_drawerButton;
    bool m_searchOpen = false;
    QList<Product> m_shown;

    QScrollArea* m_top;
    QVBoxLayout* m_topColumn;
    QWidget* m_header = nullptr;
    QWidget* m_banner = nullptr;
    QWidget* m_tools;
    QLineEdit* m_search;
    QWidget* m_searchField;
    QWidget* m_searchButton;
    CategoryChips* m_chips;
    QWidget* m_tabTools = nullptr;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    std::optional<ContentKey> m_contentKey;
    /// What the header and the banner show: the day, the cash state and the occupied tables.
    QStringList m_topKey;
    std::optional<std::pair<CatalogTab, qsizetype>> m_toolsKey;
    CatalogTabBar* m_tabBar;
};

} // namespace tepali
