#pragma once

#include <functional>

#include <QWidget>

#include "tepali_core/sale/closed_sale.h"

namespace tepali {

class AdaptiveSheet;
class PosData;

/// What the detail sheet closed with: the action the person chose.
enum class ReceiptChoice { voidIt, reprint, print, issue, send, deliverySlip };

/// The actions the detail of one sale offers, recomputed whenever the sale changes.
struct ReceiptOffer {
    bool voidIt = false;
    bool reprint = false;
    bool print = false;
    bool issue = false;
    bool send = false;
    bool deliverySlip = false;
};

/// The detail of one sale in the receipts sheet: its rows, lines, totals, payments, refunds and
/// electronic document, then the buttons of the actions offered. It draws itself again on every
/// model change with the freshest copy of the sale, so a void or a document arriving elsewhere
/// shows at once.
class ReceiptDetail : public QWidget {
    Q_OBJECT
public:
    ReceiptDetail(PosData& data, ClosedSale sale, std::function<ReceiptOffer(const ClosedSale&)> offer,
                  AdaptiveSheet* sheet, QWidget* parent = nullptr);

private:
    void rebuild();
    QWidget* content(const ClosedSale& sale);
    void addDocumentLines(QWidget* into, const ClosedSale& sale);

    PosData& m_data;
    ClosedSale m_sale;
    std::function<ReceiptOffer(const ClosedSale&)> m_offer;
    AdaptiveSheet* m_sheet;
    QWidget* m_content = nullptr;
};

} // namespace tepali
