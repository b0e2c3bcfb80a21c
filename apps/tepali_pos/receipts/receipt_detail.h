#pragma once

#include <optional>

#include <QDateTime>
#include <QString>
#include <QWidget>

#include "tepali_core/sale/closed_sale.h"

class QLabel;
class QPushButton;

namespace tepali {

class ReceiptItems;
class ReceiptLines;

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

/// One sale as its detail shows it: the freshest copy of the sale with the names and states the
/// model answers for it, and the actions offered.
struct ReceiptFacts {
    ClosedSale sale;
    QString businessName;
    /// Who charged it.
    QString cashier;
    /// When the closed session the sale belongs to opened; none for a sale of this device's session.
    std::optional<QDateTime> earlierCashOpenedAt;
    /// The device that charged it when it was another one.
    std::optional<QString> otherDevice;
    /// Where it was served.
    QString place;
    /// Who authorised its void, and who its discount.
    QString voidedBy;
    QString discountAuthorisedBy;
    /// The open cash session; none while the cash is closed.
    std::optional<QString> openCashId;
    ReceiptOffer offer;
};

/// The detail of one sale in the receipts sheet: its rows, lines, totals, payments, refunds and
/// electronic document, then the buttons of the actions offered. It keeps its children and writes
/// each new copy of the facts into them, so a void or a document arriving elsewhere shows at once
/// without moving the sheet's scroll.
class ReceiptDetail : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptDetail(const ReceiptFacts& facts, QWidget* parent = nullptr);

    void setFacts(const ReceiptFacts& facts);
    const ReceiptFacts& facts() const { return m_facts; }

Q_SIGNALS:
    /// The person chose an action.
    void chosen(ReceiptChoice choice);

private:
    ReceiptFacts m_facts;
    QLabel* m_title;
    QLabel* m_kind;
    ReceiptLines* m_lines;
    ReceiptItems* m_items;
    ReceiptLines* m_totals;
    QWidget* m_refundsDivider;
    ReceiptLines* m_refunds;
    QWidget* m_documentDivider;
    ReceiptLines* m_document;
    QPushButton* m_print;
    QPushButton* m_send;
    QPushButton* m_issue;
    QPushButton* m_deliverySlip;
    QPushButton* m_reprint;
    QPushButton* m_void;
    QLabel* m_voidNote;
    QWidget* m_saleNote;
};

} // namespace tepali
