#pragma once

#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/printing/printer_config.h"

namespace tepali {

/// The lines of a kitchen order that one printer prints.
struct PrinterShare {
    PrinterConfig printer;
    /// Kitchen item ids in the order's order.
    QStringList itemIds;

    bool operator==(const PrinterShare&) const = default;
};

/// The order printers that list one category.
struct CategoryPrinters {
    QString categoryId;
    QList<PrinterConfig> printers;

    bool operator==(const CategoryPrinters&) const = default;
};

/// Which of this device's printers print which lines of a kitchen order, and the checks of a
/// printer set-up for categories that print twice or nowhere. `printers` is the device's list in its
/// stored order; `screenCategories` the categories the kitchen display shows, in the business's
/// order (none when the display takes no part in routing): their lines go to paper only on printers
/// that ask for them by name.
struct KitchenRouting {
    /// The printers marked for kitchen orders; without any, the first printer alone.
    static QList<PrinterConfig> orderPrinters(const QList<PrinterConfig>& printers);

    /// The order printers that print a line of this category (possibly none).
    static QList<PrinterConfig> printersFor(const std::optional<QString>& categoryId,
                                            const QList<PrinterConfig>& printers,
                                            const std::optional<QStringList>& screenCategories);

    /// Each order printer that prints something, in the printers' order, with its lines; limited to
    /// `itemIds` when given (a void print passes the voided lines, a reprint the active ones).
    static QList<PrinterShare> split(const KitchenOrder& order, const QList<PrinterConfig>& printers,
                                     const std::optional<QSet<QString>>& itemIds,
                                     const std::optional<QStringList>& screenCategories);

    /// The ids of the lines that go to paper at all (those the display does not show), limited to
    /// `itemIds` when given; used when the device has no order printer.
    static QStringList printable(const KitchenOrder& order, const std::optional<QSet<QString>>& itemIds,
                                 const std::optional<QStringList>& screenCategories);

    /// The categories, in order, that two or more order printers list.
    static QList<CategoryPrinters> repeated(const QStringList& categoryIds,
                                            const QList<PrinterConfig>& printers);

    /// The categories no printer prints, so their lines fall back to the first order printer; empty
    /// while some order printer takes every category.
    static QStringList uncovered(const QStringList& categoryIds, const QList<PrinterConfig>& printers,
                                 const std::optional<QStringList>& screenCategories);

    /// The display's categories that some order printer also prints, with those printers.
    static QList<CategoryPrinters> printedFromScreen(const std::optional<QStringList>& screenCategories,
                                                     const QList<PrinterConfig>& printers);
};

} // namespace tepali
