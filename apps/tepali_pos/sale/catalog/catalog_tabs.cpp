/*
 * Runs the dialogs that create, fill, edit and delete quick tabs, as coroutines that wait for the
 * user and then store the result. While one waits, the widget may vanish and the tabs may change,
 * so each checks its QPointer afterwards and reads the catalogue's list anew before changing it.
 * The whole list is then written through saveTabs, which reports a failure itself. The catalogue
 * is held by reference and must outlive the tasks.
 */
#include "apps/tepali_pos/sale/catalog/catalog_tabs.h"

#include <QPointer>
#include <QWidget>

#include "apps/tepali_pos/data/catalog/pos_catalogue.h"
#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/common/pos_message.h"
#include "apps/tepali_pos/sale/catalog/new_tab_dialog.h"
#include "apps/tepali_pos/sale/catalog/product_picker.h"
#include "apps/tepali_pos/sale/catalog/tab_editor.h"
#include "tepali_core/base/ids.h"

namespace tepali {

namespace {

bool isShownIn(const QPointer<QWidget>& context) {
    // QPointer turns null when the widget is destroyed, so the null test has to come before the
    // call.
    return context != nullptr && context->isVisible();
}

/// Stores the list; on a failure says why (while `context` is shown) and answers false.
QCoro::Task<bool> saveTabs(QPointer<QWidget> context, PosCatalogue& catalogue, QList<CatalogTab> tabs) {
    std::exception_ptr failure;
    try {
        auto task = catalogue.saveCatalogTabs(std::move(tabs));
        co_await std::move(task);
    } catch (...) {
        // Kept so that the failure can be described after the handler has ended.
        failure = std::current_exception();
    }
    if (!failure) {
        co_return true;
    }
    if (isShownIn(context)) {
        showPosMessage(context,
                       QStringLiteral("No se pudo guardar la pestaña: ") + describePosError(failure));
    }
    co_return false;
}

std::optional<CatalogTab> tabById(const PosCatalogue& catalogue, const QString& id) {
    for (const CatalogTab& tab : catalogue.catalogTabs()) {
        if (tab.id() == id) {
            return tab;
        }
    }
    return std::nullopt;
}

QStringList idsOf(const QList<Product>& products) {
    QStringList ids;
    for (const Product& product : products) {
        ids.append(product.id());
    }
    return ids;
}

} // namespace

CatalogTab withPickedOrder(const CatalogTab& tab, const QStringList& picked) {
    return tab.copyWith({}).withPicked(picked);
}

// Keeps the order. If no tab has this id the list comes back unchanged, so a tab deleted meanwhile
// is not brought back.
QList<CatalogTab> replacedTab(const QList<CatalogTab>& tabs, const CatalogTab& tab) {
    QList<CatalogTab> replaced;
    for (const CatalogTab& each : tabs) {
        replaced.append(each.id() == tab.id() ? tab : each);
    }
    return replaced;
}

QCoro::Task<> createCatalogTab(QWidget* context, PosCatalogue& catalogue, MenuDishes menu) {
    QPointer<QWidget> alive(context);
    if (catalogue.catalogTabs().size() >= CatalogTab::maxTabs) {
        showPosMessage(context,
                       QStringLiteral("Puedes tener hasta 12 pestañas: elimina una para crear otra"));
        co_return;
    }
    auto ask = awaitDialog(new NewTabDialog(context, catalogue.catalogTabs()));
    const std::optional<QString> name = co_await std::move(ask);
    // Without a name, or with the widget gone or hidden, nothing has been stored yet and nothing
    // needs undoing.
    if (!name || !isShownIn(alive)) {
        co_return;
    }
    const CatalogTab tab(newUuidV7(), *name, {});
    QList<CatalogTab> tabs = catalogue.catalogTabs();
    tabs.append(tab);
    auto save = saveTabs(alive, catalogue, tabs);
    // The new tab is stored empty before any dishes are picked: it is selected only once saved,
    // and giving up the picker leaves it there without dishes.
    if (!co_await std::move(save)) {
        co_return;
    }
    catalogue.selectCatalogTab(tab.id());
    if (isShownIn(alive)) {
        auto pick = addPlatesToCatalogTab(alive, catalogue, menu, tab);
        co_await std::move(pick);
    }
}

QCoro::Task<> addPlatesToCatalogTab(QWidget* context, PosCatalogue& catalogue, MenuDishes menu,
                                    CatalogTab tab) {
    QPointer<QWidget> alive(context);
    // Only products found in the given menu start out checked.
    const QStringList checked = idsOf(tab.productsFrom(menu.products));
    auto pick = pickProducts(context, menu, checked);
    const std::optional<QStringList> picked = co_await std::move(pick);
    if (!picked || !isShownIn(alive)) {
        co_return;
    }
    // `tab` dates from before the picker opened. Taking the catalogue's present version keeps a
    // name changed meanwhile, and a tab that has gone ends the task without saving.
    const std::optional<CatalogTab> current = tabById(catalogue, tab.id());
    if (!current) {
        co_return;
    }
    auto save =
        saveTabs(alive, catalogue, replacedTab(catalogue.catalogTabs(), withPickedOrder(*current, *picked)));
    co_await std::move(save);
}

QCoro::Task<> editCatalogTab(QWidget* context, PosCatalogue& catalogue, MenuDishes menu, CatalogTab tab) {
    QPointer<QWidget> alive(context);
    auto open = showTabEditor(context, catalogue, menu, tab);
    const std::optional<TabEdit> edit = co_await std::move(open);
    if (!edit || !isShownIn(alive)) {
        co_return;
    }
    // An edit without a tab means that the user chose to delete it.
    if (!edit->tab) {
        QList<CatalogTab> tabs = catalogue.catalogTabs();
        tabs.removeIf([&tab](const CatalogTab& each) { return each.id() == tab.id(); });
        auto save = saveTabs(alive, catalogue, tabs);
        if (!co_await std::move(save)) {
            co_return;
        }
        // Asked only after the save, once the deleted tab has left the list; no selection is the
        // state the tab bar shows as "Carta".
        if (!catalogue.selectedCatalogTabId()) {
            catalogue.selectCatalogTab(std::nullopt);
        }
        if (isShownIn(alive)) {
            // `tab` is this coroutine's own copy, so its name is still at hand after the deletion.
            showPosMessage(alive, QStringLiteral("Pestaña «") + tab.name() + QStringLiteral("» eliminada"));
        }
        co_return;
    }
    auto save = saveTabs(alive, catalogue, replacedTab(catalogue.catalogTabs(), *edit->tab));
    co_await std::move(save);
}

} // namespace tepali
