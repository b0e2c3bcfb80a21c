/*
 * Decides which printer gets each line of a kitchen order and checks a set-up with the same rules.
 * Everything starts from orderPrinters; with fewer than two of them, category lists play no part
 * and the checks report nothing. From two upwards, a line goes to the printers listing its
 * category, then to those without a list, then to the first one. A category on the kitchen display
 * skips those last two steps. split applies printersFor line by line and gathers the results per
 * printer.
 */
#include "tepali_core/printing/kitchen_routing.h"

#include <algorithm>

namespace tepali {
namespace {

// False when either side is missing, so a line without a category never counts as shown on the
// display.
bool shows(const std::optional<QStringList>& screenCategories, const std::optional<QString>& categoryId) {
    return categoryId && screenCategories && screenCategories->contains(*categoryId);
}

QList<PrinterConfig> listing(const QString& categoryId, const QList<PrinterConfig>& orderPrinters) {
    QList<PrinterConfig> result;
    std::copy_if(orderPrinters.begin(), orderPrinters.end(), std::back_inserter(result),
                 [&](const PrinterConfig& printer) { return printer.takesCategory(categoryId); });
    return result;
}

/// For each category in order, the order printers that list it, kept when at least `minimum` do.
QList<CategoryPrinters> listedBy(const QStringList& categoryIds, const QList<PrinterConfig>& printers,
                                 int minimum) {
    const QList<PrinterConfig> orderPrinters = KitchenRouting::orderPrinters(printers);
    QList<CategoryPrinters> result;
    // A single order printer takes lines whatever its list says, so nothing can print twice and
    // nothing on the display goes to paper.
    if (orderPrinters.size() < 2) {
        return result;
    }
    for (const QString& categoryId : categoryIds) {
        QList<PrinterConfig> listed = listing(categoryId, orderPrinters);
        if (listed.size() >= minimum) {
            result.append({categoryId, std::move(listed)});
        }
    }
    return result;
}

// No set lets every line through, while an empty set lets none through.
bool passes(const std::optional<QSet<QString>>& itemIds, const KitchenItem& item) {
    return !itemIds || itemIds->contains(item.id());
}

} // namespace

QList<PrinterConfig> KitchenRouting::orderPrinters(const QList<PrinterConfig>& printers) {
    QList<PrinterConfig> result;
    std::copy_if(printers.begin(), printers.end(), std::back_inserter(result),
                 [](const PrinterConfig& printer) { return printer.isDefault(); });
    // With no printer marked, the first in stored order stands in, so the result is empty only
    // when there are no printers.
    if (result.isEmpty() && !printers.isEmpty()) {
        result.append(printers.first());
    }
    return result;
}

QList<PrinterConfig> KitchenRouting::printersFor(const std::optional<QString>& categoryId,
                                                 const QList<PrinterConfig>& printers,
                                                 const std::optional<QStringList>& screenCategories) {
    const QList<PrinterConfig> orderPrinters = KitchenRouting::orderPrinters(printers);
    if (shows(screenCategories, categoryId)) {
        // For a displayed category an empty result is final: there is no fallback, or the line
        // would appear on paper as well as on screen. A lone order printer prints nothing here
        // even if it lists the category.
        return orderPrinters.size() < 2 ? QList<PrinterConfig>() : listing(*categoryId, orderPrinters);
    }
    if (orderPrinters.size() < 2) {
        return orderPrinters;
    }
    if (categoryId) {
        QList<PrinterConfig> listed = listing(*categoryId, orderPrinters);
        if (!listed.isEmpty()) {
            return listed;
        }
    }
    // Nobody lists the category, or the line has none, so the printers without a category list
    // take it. If each has a list, the first prints it rather than letting the line get lost.
    QList<PrinterConfig> everything;
    std::copy_if(orderPrinters.begin(), orderPrinters.end(), std::back_inserter(everything),
                 [](const PrinterConfig& printer) { return !printer.categories(); });
    return everything.isEmpty() ? QList<PrinterConfig>{orderPrinters.first()} : everything;
}

QList<PrinterShare> KitchenRouting::split(const KitchenOrder& order, const QList<PrinterConfig>& printers,
                                          const std::optional<QSet<QString>>& itemIds,
                                          const std::optional<QStringList>& screenCategories) {
    QList<PrinterShare> shares;
    // Opening an empty share per printer first fixes the result in printer order, whichever line
    // comes first in the order.
    for (const PrinterConfig& printer : orderPrinters(printers)) {
        shares.append({printer, {}});
    }
    for (const KitchenItem& item : order.items()) {
        if (!passes(itemIds, item)) {
            continue;
        }
        for (const PrinterConfig& printer : printersFor(item.categoryId(), printers, screenCategories)) {
            for (PrinterShare& share : shares) {
                // Shares are matched by printer id, and the second test keeps a line from being
                // added twice to one share.
                if (share.printer.id() == printer.id() && !share.itemIds.contains(item.id())) {
                    share.itemIds.append(item.id());
                }
            }
        }
    }
    shares.removeIf([](const PrinterShare& share) { return share.itemIds.isEmpty(); });
    return shares;
}

QStringList KitchenRouting::printable(const KitchenOrder& order, const std::optional<QSet<QString>>& itemIds,
                                      const std::optional<QStringList>& screenCategories) {
    QStringList result;
    for (const KitchenItem& item : order.items()) {
        if (passes(itemIds, item) && !shows(screenCategories, item.categoryId())) {
            result.append(item.id());
        }
    }
    return result;
}

QList<CategoryPrinters> KitchenRouting::repeated(const QStringList& categoryIds,
                                                 const QList<PrinterConfig>& printers) {
    return listedBy(categoryIds, printers, 2);
}

QStringList KitchenRouting::uncovered(const QStringList& categoryIds, const QList<PrinterConfig>& printers,
                                      const std::optional<QStringList>& screenCategories) {
    const QList<PrinterConfig> orderPrinters = KitchenRouting::orderPrinters(printers);
    const bool takesEverything =
        std::any_of(orderPrinters.begin(), orderPrinters.end(),
                    [](const PrinterConfig& printer) { return !printer.categories(); });
    QStringList result;
    // A printer without a list catches whatever the others leave, so only set-ups where each order
    // printer has a list can leave a category uncovered.
    if (orderPrinters.size() < 2 || takesEverything) {
        return result;
    }
    for (const QString& categoryId : categoryIds) {
        if (!shows(screenCategories, categoryId) && listing(categoryId, orderPrinters).isEmpty()) {
            result.append(categoryId);
        }
    }
    return result;
}

QList<CategoryPrinters> KitchenRouting::printedFromScreen(const std::optional<QStringList>& screenCategories,
                                                          const QList<PrinterConfig>& printers) {
    // A minimum of 1 is enough here, because one listing already puts a displayed category on
    // paper too; repeated needs 2.
    return listedBy(screenCategories.value_or(QStringList()), printers, 1);
}

} // namespace tepali
