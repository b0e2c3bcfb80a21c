#pragma once

#include <QString>

#include "tepali_core/sale/closed_sale.h"

namespace tepali {

class PosData;

/// The searched text of a sale: its receipt number, order, document number, total, place and
/// payment methods, in the plain form the search compares.
QString receiptSearchText(const ClosedSale& sale, const PosData& data);
/// Where the sale was served: its tables, else its service mode.
QString receiptPlace(const ClosedSale& sale, const PosData& data);
/// The sale's payment method names, each once, joined with " + ".
QString receiptMethods(const ClosedSale& sale);

/// One sale as the receipts list shows it: number and order, then time, place, methods, document
/// and void, the total, and the text the search compares.
struct ReceiptRow {
    /// The row of `sale`; `withDate` gives the day before the time, for the earlier sessions.
    static ReceiptRow of(const ClosedSale& sale, const PosData& data, bool withDate);

    bool operator==(const ReceiptRow&) const = default;

    ClosedSale sale;
    /// Where the sale was served, as `receiptPlace` words it.
    QString place;
    /// "recibo-" and the receipt number, the row's key.
    QString key;
    QString title;
    QString detail;
    QString total;
    bool voided = false;
    QString searchText;
};

} // namespace tepali
