/*
 * Lays out the product side of a sale as one column and keeps it in step with the data. The
 * constructor builds the lasting widgets and ties the data topics and the search text to
 * `rebuild`, which filters the products model, picks what the tool row shows, and puts either the
 * grid or an empty state under it. `rebuild` leaves the header and the cash banner to `updateTop`,
 * which ends in `placeTop` when one of their facts changed; a resize goes to `placeTop` directly.
 * Three stored keys, `m_topKey`, `m_toolsKey` and `m_contentKey`, decide what is made anew, so
 * that a keystroke leaves unchanged widgets alone.
 */
#include "apps/tepali_pos/sale/catalog/sale_catalog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/catalog/pos_catalogue.h"
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/common/format/search_text.h"
#include "apps/tepali_pos/common/format/time_format.h"
#include "apps/tepali_pos/cash/cash_drawer_button.h"
#include "apps/tepali_pos/sale/catalog/cash_closed_banner.h"
#include "apps/tepali_pos/sale/catalog/catalog_empty_states.h"
#include "apps/tepali_pos/sale/catalog/catalog_header.h"
#include "apps/tepali_pos/sale/catalog/catalog_tab_bar.h"
#include "apps/tepali_pos/sale/catalog/catalog_tabs.h"
#include "apps/tepali_pos/sale/catalog/catalogue_products_model.h"
#include "apps/tepali_pos/sale/catalog/category_chips.h"
#include "apps/tepali_pos/sale/parts/discard.h"
#include "apps/tepali_pos/sale/catalog/product_grid.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/page_scroll.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

namespace {

constexpr int kToolRowHeight = 56;
constexpr int kCatalogSide = Space::l;
// The cap `placeTop` sets on the top block: a catalogue 760 pixels high gives it at most 418.
constexpr qreal kTopShare = 0.55;

/// The header and the cash banner: as tall as they want, held to at most 55 % of the catalogue by
/// the catalogue, scrolling inside that height.
class TopBlock : public QScrollArea {
public:
    // Needs the content widget and its layout in place. A layout without height-for-width answers
    // -1, and its plain size hint is used then; the width is floored at 1 because taking off the
    // scroll bar can leave nothing.
    int wantedHeight(int width) const {
        const QLayout* column = widget()->layout();
        const int forWidth = column->totalHeightForWidth(std::max(1, width));
        return forWidth >= 0 ? forWidth : column->totalSizeHint().height();
    }

    // Bounded by the maximum height from `placeTop`: content that wants 500 pixels under a cap of
    // 418 asks for 418 and scrolls the rest.
    QSize sizeHint() const override { return {width(), std::min(wantedHeight(width()), maximumHeight())}; }
    // Lets the column squeeze this block below its content on a very short window instead of
    // forcing the window taller.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        // The halves of the header wrap and the banner's button moves under its text as the width
        // shrinks: the wanted height follows the width.
        if (event->oldSize().width() != width()) {
            // Makes the parent layout ask for the size hint again. A change of height alone needs
            // no new question, since the hint depends on the width and the cap.
            updateGeometry();
        }
        // The content takes its whole height; the area scrolls when that is more than it has. Measured
        // at the area's whole width first: a scroll bar left from a lower height would otherwise
        // narrow the content, wrap it taller and keep itself.
        const int whole = wantedHeight(width());
        // With 200 pixels wanted at the whole width, a height of 200 fits and turns the bar off;
        // at 180 the bar may show, and the content is measured again at the width left beside it.
        const bool fits = whole <= height();
        setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        widget()->setMinimumHeight(fits ? whole
                                        : wantedHeight(width() - verticalScrollBar()->sizeHint().width()));
    }
};

/// The grey page behind the catalogue.
class PageBackground : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(TepaliColors::kPage));
    }
};

} // namespace

// `ticket` is used here and at each later change of it and is not owned, so it must not be null
// and must outlive the catalogue.
SaleCatalog::SaleCatalog(CatalogTopics topics, PosWorker worker, std::optional<QString> categoryId,
                         const TicketEditor* ticket, bool mayOpenCash, std::shared_ptr<const Clock> now,
                         CatalogDevice device, QWidget* parent)
    : QWidget(parent)
    , m_topics(topics)
    , m_worker(std::move(worker))
    , m_categoryId(std::move(categoryId))
    , m_ticket(ticket)
    , m_mayOpenCash(mayOpenCash)
    , m_now(std::move(now))
    , m_device(std::move(device))
    , m_products(new CatalogueProductsModel(this)) {
    setObjectName(QStringLiteral("catalogo-venta"));
    auto* background = new PageBackground;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(background);
    m_column = new QVBoxLayout(background);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    m_top = new TopBlock;
    m_top->setObjectName(QStringLiteral("cabecera-catalogo"));
    setPageScroll(m_top, {.clear = true});
    // Turns the size hint into an upper bound, so that spare height goes to the grid or the empty
    // state, which carry the stretch.
    m_top->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* topContent = new QWidget;
    topContent->setAutoFillBackground(false);
    m_topColumn = new QVBoxLayout(topContent);
    m_topColumn->setContentsMargins(kCatalogSide, kCatalogSide, kCatalogSide, Space::xs);
    m_topColumn->setSpacing(Space::m);
    m_header = new CatalogHeader(m_worker, m_ticket);
    connect(m_header, &CatalogHeader::tablesAsked, this, &SaleCatalog::tablesAsked);
    connect(m_header, &CatalogHeader::modeChosen, this, &SaleCatalog::modeChosen);
    m_topColumn->addWidget(m_header);
    // The content gets its layout before it is handed over: the scroll area expects that, and
    // `wantedHeight` reads the layout without checking for it.
    m_top->setWidget(topContent);
    m_column->addWidget(m_top);

    m_tools = new QWidget;
    m_tools->setObjectName(QStringLiteral("fila-herramientas"));
    // One height for all contents of the row, so that changing between chips, search and tab tools
    // does not shift the grid below.
    m_tools->setFixedHeight(kToolRowHeight);
    auto* tools = new QHBoxLayout(m_tools);
    tools->setContentsMargins(kCatalogSide, Space::xs, kCatalogSide, Space::xs);
    tools->setSpacing(Space::s + Space::xxs);
    auto* searchButton = new QToolButton;
    searchButton->setObjectName(QStringLiteral("buscar-producto"));
    searchButton->setToolTip(QStringLiteral("Buscar producto"));
    searchButton->setAccessibleName(QStringLiteral("Buscar producto"));
    searchButton->setIcon(iconOf(TepaliIcon::magnifier, 22, QColor::fromRgba(TepaliColors::kBrandPurple)));
    searchButton->setIconSize({22, 22});
    searchButton->setFixedSize(48, 48);
    searchButton->setCursor(Qt::PointingHandCursor);
    setStyleProperty(searchButton, "look", QStringLiteral("search"));
    connect(searchButton, &QToolButton::clicked, this, &SaleCatalog::openSearch);
    m_searchButton = searchButton;
    tools->addWidget(m_searchButton);
    m_chips = new CategoryChips;
    connect(m_chips, &CategoryChips::categoryChosen, this, &SaleCatalog::categoryChosen);
    tools->addWidget(m_chips, 1);

    m_searchField = new QWidget;
    auto* field = new QHBoxLayout(m_searchField);
    field->setContentsMargins(0, 0, 0, 0);
    field->setSpacing(0);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("buscar-venta"));
    m_search->setPlaceholderText(QStringLiteral("Buscar en toda la carta"));
    m_search->addAction(iconOf(TepaliIcon::magnifier, 20, QColor::fromRgba(TepaliColors::kMuted)),
                        QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(48);
    m_search->setInputMethodHints(Qt::ImhNoPredictiveText);
    setStyleProperty(m_search, "look", QStringLiteral("search"));
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("cerrar-busqueda"));
    close->setToolTip(QStringLiteral("Cerrar búsqueda"));
    close->setAccessibleName(QStringLiteral("Cerrar búsqueda"));
    close->setIcon(iconOf(TepaliIcon::close, 20, QColor::fromRgba(TepaliColors::kMuted)));
    close->setFixedSize(48, 48);
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &SaleCatalog::closeSearch);
    field->addWidget(m_search, 1);
    field->addWidget(close);
    // Third in the row, after the button and the chips. `rebuild` counts on this order when it
    // inserts the tab tools at index 2.
    tools->addWidget(m_searchField, 1);
    m_column->addWidget(m_tools);

    m_grid = new ProductGrid(*m_products, m_device.photoOf);
    m_column->addWidget(m_grid, 1);
    connect(m_grid, &ProductGrid::productChosen, this, &SaleCatalog::productChosen);

    m_tabBar = new CatalogTabBar;
    connect(m_tabBar, &CatalogTabBar::tabChosen, this, &SaleCatalog::selectTab);
    connect(m_tabBar, &CatalogTabBar::newTabAsked, this, &SaleCatalog::newTab);
    connect(m_tabBar, &CatalogTabBar::editAsked, this, &SaleCatalog::editTab);
    m_column->addWidget(m_tabBar);

    connect(m_search, &QLineEdit::textChanged, this, &SaleCatalog::rebuild);
    connect(&m_topics.business, &PosBusiness::changed, this, &SaleCatalog::rebuild);
    connect(&m_topics.cash, &PosCash::changed, this, &SaleCatalog::rebuild);
    connect(&m_topics.catalogue, &PosCatalogue::changed, this, &SaleCatalog::rebuild);
    connect(&m_topics.printers, &PosPrinters::changed, this, &SaleCatalog::rebuild);
    connect(&m_topics.tickets, &PosTickets::changed, this, &SaleCatalog::rebuild);
    // A change of the ticket under edit only renews the counts on the tiles; the choice of
    // products does not depend on it.
    connect(m_ticket, &TicketEditor::ticketChanged, this, &SaleCatalog::countTicket);
    // The signals report only later changes, so the first state is filled in by hand.
    countTicket();
    rebuild();
}

// Without a ticket under edit an empty list is handed over, which clears the counts left from the
// last one.
void SaleCatalog::countTicket() {
    const std::optional<Ticket>& underEdit = m_ticket->ticket();
    m_products->setTicketItems(underEdit ? underEdit->items() : QList<TicketItem>());
}

SaleCatalog::~SaleCatalog() = default;

const QList<Product>& SaleCatalog::shownProducts() const {
    return m_products->shown();
}

// A chip's tap does not come here by itself: it leaves as `categoryChosen`, and the filter changes
// only when the owner calls back with the new category. The same category again costs no rebuild.
void SaleCatalog::setCategoryId(std::optional<QString> categoryId) {
    if (categoryId != m_categoryId) {
        m_categoryId = std::move(categoryId);
        rebuild();
    }
}

// A selected id that no tab carries, such as that of a removed tab, counts as no selection, so the
// category view shows.
std::optional<CatalogTab> SaleCatalog::currentTab() const {
    const std::optional<QString> id = m_topics.catalogue.selectedCatalogTabId();
    if (!id) {
        return std::nullopt;
    }
    for (const CatalogTab& tab : m_topics.catalogue.catalogTabs()) {
        if (tab.id() == *id) {
            return tab;
        }
    }
    return std::nullopt;
}

// A table shared by several tickets counts once: tickets on {t-1}, {t-1} and {t-2, t-3} make 3.
int SaleCatalog::occupiedTables() const {
    QSet<QString> tables;
    for (const Ticket& ticket : m_topics.tickets.openTickets()) {
        for (const QString& id : ticket.tableIds()) {
            tables.insert(id);
        }
    }
    return static_cast<int>(tables.size());
}

// Reads what the model shows, so the filter must be set first. The order of the checks matters: a
// search without hits says so even over an empty catalogue, and a tab or category is called empty
// only when the business does have products.
SaleCatalog::ContentKey SaleCatalog::contentKeyFor(const QString& query, const QList<Product>& all,
                                                   const std::optional<CatalogTab>& tab) const {
    using Kind = ContentKey::Kind;
    if (!m_products->shown().isEmpty()) {
        return {Kind::grid, std::nullopt};
    }
    if (!query.isEmpty()) {
        return {Kind::noMatch, std::nullopt};
    }
    if (!all.isEmpty()) {
        // Only this kind carries the tab, so an edit of the tab changes the key and the empty
        // state is built again with the new one.
        return tab ? ContentKey{Kind::emptyTab, tab} : ContentKey{Kind::emptyCategory, std::nullopt};
    }
    const bool downloading = !m_topics.business.isDemo() && m_device.refreshing();
    return {downloading ? Kind::downloading : Kind::noProducts, std::nullopt};
}

// Null stands for the grid, which `rebuild` then shows; otherwise the caller places the widget in
// the column.
QWidget* SaleCatalog::buildContent(const ContentKey& key) {
    switch (key.kind) {
    case ContentKey::Kind::grid:
        return nullptr;
    case ContentKey::Kind::noMatch:
        return emptyMessage(TepaliIcon::info, QStringLiteral("No hay productos que coincidan"),
                            QStringLiteral("Prueba con otra palabra o revisa cómo está escrito."),
                            QStringLiteral("sin-coincidencias"));
    case ContentKey::Kind::emptyCategory:
        return emptyMessage(TepaliIcon::restaurantMenu, QStringLiteral("No hay productos en esta categoría"),
                            std::nullopt, QStringLiteral("categoria-vacia"));
    case ContentKey::Kind::emptyTab:
        // The tab is present for this kind, as `contentKeyFor` sets it. The closure takes a copy
        // because the key it comes from is replaced later.
        return emptyTab([this, tab = *key.tab] { addPlates(tab); });
    case ContentKey::Kind::downloading:
    case ContentKey::Kind::noProducts:
        break;
    }
    return emptyCatalog(m_topics.business.isDemo(), key.kind == ContentKey::Kind::downloading);
}

void SaleCatalog::rebuild() {
    // A query of spaces only becomes empty and filters nothing. While the search is closed the
    // field's text is not looked at.
    const QString query = m_searchOpen ? plainSearchText(m_search->text().trimmed()) : QString();
    const QList<Product> all = m_topics.business.products();
    const std::optional<CatalogTab> tab = currentTab();
    m_products->setCatalogue(all, m_topics.business.categories());
    m_products->setFilter({.query = query, .tab = tab, .categoryId = m_categoryId});
    const qsizetype shown = m_products->shown().size();

    updateTop();

    // The tool row.
    m_searchField->setVisible(m_searchOpen);
    // An open search hides both the chips and the tab tools; when closed, the button stands beside
    // whichever of the two applies.
    m_searchButton->setVisible(!m_searchOpen);
    m_chips->setVisible(!m_searchOpen && !tab);
    // Hidden chips are left stale: each switch that shows them again passes through here first.
    if (!m_searchOpen && !tab) {
        m_chips->setCategories(m_topics.business.categories(), m_categoryId);
    }
    std::optional<std::pair<CatalogTab, qsizetype>> toolsKey;
    if (!m_searchOpen && tab) {
        toolsKey = std::pair(*tab, shown);
    }
    // The count is in the key because the tools show it. Comparing the whole tab also renews the
    // closure, which would otherwise go on editing the tab as it was.
    if (toolsKey != m_toolsKey) {
        m_toolsKey = toolsKey;
        discardLater(m_tabTools);
        // Cleared before the key is looked at, so that no pointer to the discarded tools remains
        // when no tab is shown.
        m_tabTools = nullptr;
        if (toolsKey) {
            m_tabTools = tabTools(static_cast<int>(shown), [this, tab = *tab] { editTab(tab); });
            // Index 2 lies between the chips and the search field, both hidden or shown without
            // leaving the layout.
            static_cast<QHBoxLayout*>(m_tools->layout())->insertWidget(2, m_tabTools, 1);
        }
    }

    // The grid, or the empty state in its place: the same empty state stays.
    ContentKey key = contentKeyFor(query, all, tab);
    // On the first run no key is stored, so the branch is taken and the grid's visibility is set
    // even when the grid is what shows.
    if (key != m_contentKey) {
        discardLater(m_content);
        m_content = buildContent(key);
        if (m_content != nullptr) {
            // The top block, the tool row and the grid hold places 0 to 2, so the empty state
            // lands under the hidden grid and above the tab bar.
            m_column->insertWidget(3, m_content, 1);
        }
        m_grid->setVisible(m_content == nullptr);
        m_contentKey = std::move(key);
    }

    // The bar gets the id of the tab actually found, not the raw selection, so it marks none when
    // the selected tab no longer exists.
    m_tabBar->setTabs(m_topics.catalogue.catalogTabs(), tab ? std::optional(tab->id()) : std::nullopt);
    // Hiding the bar leaves the selection and its filter in force.
    m_tabBar->setVisible(height() >= kTabBarFrom);
}

void SaleCatalog::updateTop() {
    const bool cashOpen = m_topics.cash.openCashSession().has_value();
    const QString day = formatLongDay(m_now->now());
    const int occupied = occupiedTables();
    const bool drawer = m_topics.printers.canOpenCashDrawer(m_worker);
    // Everything the header and the banner show, as text. The list has four entries from the
    // start, so the first call differs from the empty `m_topKey` and fills them. The day is part
    // of it, so a new date appears with the first rebuild after midnight.
    const QStringList topKey{day, cashOpen ? QStringLiteral("abierta") : QStringLiteral("cerrada"),
                             QString::number(occupied), drawer ? QStringLiteral("gaveta") : QString()};
    if (topKey == m_topKey) {
        return;
    }
    m_topKey = topKey;
    m_header->setDay(day);
    m_header->setCashOpen(cashOpen);
    m_header->setOccupiedTables(occupied);
    // True only when the right to the drawer came or went; otherwise the existing button is kept.
    if (drawer != (m_drawerButton != nullptr)) {
        discardLater(m_drawerButton);
        m_drawerButton = drawer ? new CashDrawerButton(m_topics.printers, m_worker, true) : nullptr;
        // Also called with null, so that the header does not hold on to the discarded button.
        m_header->setDrawerButton(m_drawerButton);
    }
    // Equal means out of step: open with a banner (true, true) removes it, closed without one
    // (false, false) adds it.
    if (cashOpen == (m_banner != nullptr)) {
        discardLater(m_banner);
        m_banner = nullptr;
        if (!cashOpen) {
            auto* banner = new CashClosedBanner(m_mayOpenCash);
            connect(banner, &CashClosedBanner::openCashAsked, this, &SaleCatalog::openCashAsked);
            m_banner = banner;
            m_topColumn->addWidget(m_banner);
            // Shown at once, not after the layout's queued show, so that the top block is measured now.
            m_banner->show();
        }
    }
    // A new banner has no form yet; this gives it the compact or full one and has the block
    // measured with it.
    placeTop();
}

void SaleCatalog::placeTop() {
    // On a short window the header and the banner take their compact forms, so that a whole row of
    // product cards, with their names and prices, stays in sight under them.
    const bool compact = height() < kCompactBelow;
    m_header->setCompact(compact);
    // At 760 pixels the header is full, at 500 compact with the greeting, at 400 compact without
    // it. As this limit lies under the compact one, a full header has its greeting.
    const bool greeting = height() >= kGreetingFrom;
    m_header->setGreetingShown(greeting);
    if (m_banner != nullptr) {
        m_banner->setCompact(compact);
    }
    // Without the greeting the tables row stands closer to what is over the catalogue.
    const int top = !compact ? kCatalogSide : greeting ? Space::m : Space::xs;
    m_topColumn->setContentsMargins(kCatalogSide, top, kCatalogSide, Space::xs);
    m_topColumn->setSpacing(compact ? Space::s : Space::m);
    m_top->setMaximumHeight(std::max(0, static_cast<int>(height() * kTopShare)));
    // The compact forms change the wanted height even when width and cap stay as they were, so the
    // layout is told in any case.
    m_top->updateGeometry();
}

// The height decides only the forms and the tab bar, not the products, so no rebuild is needed.
void SaleCatalog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeTop();
    m_tabBar->setVisible(height() >= kTabBarFrom);
}

void SaleCatalog::openSearch() {
    m_searchOpen = true;
    rebuild();
    // After the rebuild, which makes the field visible to take the focus.
    m_search->setFocus(Qt::OtherFocusReason);
}

void SaleCatalog::closeSearch() {
    // Qt passes the focus of a hidden widget on to the next one; giving it up first prevents that.
    m_search->clearFocus();
    m_searchOpen = false;
    // Clearing would emit `textChanged` and rebuild once more than the call below.
    const QSignalBlocker quiet(m_search);
    m_search->clear();
    rebuild();
}

// Only hands the choice to the catalogue topic. The view turns when the topic reports its change
// and `rebuild` reads the selection back.
void SaleCatalog::selectTab(std::optional<QString> id) {
    m_topics.catalogue.selectCatalogTab(std::move(id));
}

void SaleCatalog::newTab() {
    createCatalogTab(this, m_topics.catalogue, menuDishes());
}

void SaleCatalog::editTab(const CatalogTab& tab) {
    editCatalogTab(this, m_topics.catalogue, menuDishes(), tab);
}

void SaleCatalog::addPlates(const CatalogTab& tab) {
    addPlatesToCatalogTab(this, m_topics.catalogue, menuDishes(), tab);
}

// The whole menu as it stands at the call, whatever category, tab or search narrows the grid.
MenuDishes SaleCatalog::menuDishes() const {
    return {m_topics.business.products(), m_topics.business.categories()};
}

} // namespace tepali
