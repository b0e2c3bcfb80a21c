#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/receipts/receipt_detail.h"
#include "tepali_core/sale/closed_sale.h"

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace tepali {

class PosData;

/// The receipts destination ("Recibos"): the sales of this device's cash session and, on request,
/// those of its earlier sessions of the last 30 days with a search over them. A tap opens the
/// receipt's detail, whose chosen action runs here once the sheet has closed. It stores nothing:
/// every model change draws it anew.
class ReceiptsScreen : public QWidget {
    Q_OBJECT
public:
    ReceiptsScreen(PosData& model, PosWorker worker, QWidget* parent = nullptr);

private:
    void rebuild();
    QWidget* body();
    QWidget* previousSection();
    /// One tile of the earlier sessions, with its divider and searched text.
    struct SearchRow {
        QWidget* divider;
        QWidget* tile;
        QString text;
    };
    struct SearchGroup {
        QWidget* header = nullptr;
        QWidget* card = nullptr;
        QList<SearchRow> rows;
    };
    /// The card of `sales`; with `rows`, the searchable rows are added to it.
    QWidget* receiptList(const QList<ClosedSale>& sales, bool withDates, QList<SearchRow>* rows);
    /// Shows the earlier sales that match the search field, without building anything: a keystroke
    /// only hides and shows.
    void applySearch();

    QCoro::Task<> _showPrevious(bool show);
    QCoro::Task<> _openDetail(ClosedSale sale);
    ClosedSale _current(const ClosedSale& sale) const;
    bool _canView() const;
    ReceiptOffer offerFor(const ClosedSale& sale) const;

    // The actions of the detail, in receipt_actions.cpp.
    bool _canVoid(const ClosedSale& sale) const;
    bool _canIssue(const ClosedSale& sale) const;
    QCoro::Task<> _voidReceipt(ClosedSale sale);
    QCoro::Task<> _reprint(ClosedSale sale);
    QCoro::Task<> _print(ClosedSale sale);
    QCoro::Task<> _issue(ClosedSale sale);
    QCoro::Task<> _send(ClosedSale sale);
    QCoro::Task<> _printDeliverySlip(ClosedSale sale);
    /// Whether the screen can still show the outcome of an awaited step.
    bool stillShown() const;

    PosData& m_data;
    PosWorker m_worker;
    QLineEdit* m_search;
    bool m_previousShown = false;
    bool m_loading = false;
    std::optional<QString> m_loadFailure;
    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
    QWidget* m_body = nullptr;
    /// The earlier sessions as last built, and whether they are shown now.
    QList<SearchGroup> m_groups;
    QWidget* m_noMatch = nullptr;
    bool m_searchable = false;
};

} // namespace tepali
