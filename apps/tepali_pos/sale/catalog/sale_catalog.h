#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QRect>
#include <QWidget>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/sale/catalog/catalog_topics.h"
#include "apps/tepali_pos/sale/catalog/product_picker.h"
#include "tepali_core/base/clock.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/catalog/catalog_tab.h"
#include "tepali_core/sale/service_mode.h"

class QLineEdit;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace tepali {

class CashClosedBanner;
class CatalogHeader;
class CatalogTabBar;
class CatalogueProductsModel;
class CategoryChips;
class ProductGrid;
class TicketEditor;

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
/// quick tabs while the catalogue is at least 300 pixels high. The grid shows the products model,
/// which follows the model and the ticket under edit row by row; the header is kept and told what
/// changed; the rest is drawn again on a change of the model. It keeps only its search.
class SaleCatalog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabBarFrom = 300;
    /// Below this height the header and the cash banner take their compact forms.
    static constexpr int kCompactBelow = 600;
    /// Below this height (a phone's catalogue under an order's banner) the greeting, the tables row,
    /// the categories and a row of cards do not fit together: the greeting gives way. A phone's
    /// catalogue without the banner stays above it with the ticket's bar or without (the bar takes
    /// its room only once the ticket has a line), so that the first line moves no card.
    static constexpr int kGreetingFrom = 440;

    /// The compact drawer button stands first on the header's right while the worker may fire the
    /// drawer. The cash banner offers to open the cash only when `mayOpenCash`.
    SaleCatalog(CatalogTopics topics, PosWorker worker, std::optional<QString> categoryId,
                const TicketEditor* ticket, bool mayOpenCash,
                std::shared_ptr<const Clock> now = Clock::system(), CatalogDevice device = {},
                QWidget* parent = nullptr);
    ~SaleCatalog() override;

    /// The sale screen's chosen category changed.
    void setCategoryId(std::optional<QString> categoryId);
    bool searchOpen() const { return m_searchOpen; }
    /// The products the content shows now, in order.
    const QList<Product>& shownProducts() const;
    /// The quick tab shown, if any.
    std::optional<CatalogTab> currentTab() const;

    /// Draws everything again from the model, the ticket and the search.
    void rebuild();

Q_SIGNALS:
    /// A category chip was tapped: its category, none for "Todos".
    void categoryChosen(std::optional<QString> categoryId);
    /// Another mode was chosen for the ticket under edit.
    void modeChosen(ServiceMode mode);
    /// A tile was tapped: its product and its place on the screen, where the flight to the ticket
    /// starts.
    void productChosen(const Product& product, QRect from);
    void tablesAsked();
    /// "Abrir caja" on the banner; only when the catalogue may open the cash.
    void openCashAsked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// What the content area shows instead of the grid; the same key shows the same content, which
    /// is then kept.
    struct ContentKey {
        enum class Kind { grid, noMatch, emptyCategory, emptyTab, downloading, noProducts };
        Kind kind;
        std::optional<CatalogTab> tab;
        bool operator==(const ContentKey&) const = default;
    };

    /// Hands the lines of the ticket under edit to the products, whose tiles count them.
    void countTicket();
    void openSearch();
    void closeSearch();
    void selectTab(std::optional<QString> id);
    void newTab();
    void editTab(const CatalogTab& tab);
    void addPlates(const CatalogTab& tab);
    /// What the dish picker of a quick tab offers now.
    MenuDishes menuDishes() const;
    ContentKey contentKeyFor(const QString& query, const QList<Product>& all,
                             const std::optional<CatalogTab>& tab) const;
    QWidget* buildContent(const ContentKey& key);
    /// Tells the header and the cash banner what changed: the day, the cash state, the occupied tables
    /// and the drawer.
    void updateTop();
    void placeTop();
    int occupiedTables() const;

    CatalogTopics m_topics;
    PosWorker m_worker;
    std::optional<QString> m_categoryId;
    const TicketEditor* m_ticket;
    bool m_mayOpenCash;
    std::shared_ptr<const Clock> m_now;
    CatalogDevice m_device;
    /// The drawer button while the worker may fire the drawer.
    QWidget* m_drawerButton = nullptr;
    bool m_searchOpen = false;
    CatalogueProductsModel* m_products;

    QScrollArea* m_top;
    QVBoxLayout* m_topColumn;
    CatalogHeader* m_header;
    CashClosedBanner* m_banner = nullptr;
    QWidget* m_tools;
    QLineEdit* m_search;
    QWidget* m_searchField;
    QWidget* m_searchButton;
    CategoryChips* m_chips;
    QWidget* m_tabTools = nullptr;
    QVBoxLayout* m_column;
    ProductGrid* m_grid;
    /// The empty state shown instead of the grid, if any.
    QWidget* m_content = nullptr;
    std::optional<ContentKey> m_contentKey;
    /// What the header and the banner show: the day, the cash state and the occupied tables.
    QStringList m_topKey;
    std::optional<std::pair<CatalogTab, qsizetype>> m_toolsKey;
    CatalogTabBar* m_tabBar;
};

} // namespace tepali
