#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/receipts/receipt_detail.h"
#include "tepali_core/sale/closed_sale.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

namespace tepali {

class PosData;
class ReceiptsListModel;

/// The receipts destination ("Recibos"): the sales of this device's cash session and, on request,
/// those of its earlier sessions of the last 30 days with a search over them. A tap opens the
/// receipt's detail, whose chosen action runs here once the sheet has closed. It stores nothing: its
/// lists follow the cash through their item models, and the rest of the page is updated in place.
class ReceiptsScreen : public QWidget {
    Q_OBJECT
public:
    ReceiptsScreen(PosData& model, PosWorker worker, QWidget* parent = nullptr);

private:
    /// One earlier session in the list: its header over its card of receipts, shown while the search
    /// matches any of them, and the gap below it, which stays while they are hidden.
    struct EarlierGroup {
        QString sessionId;
        QWidget* box;
        QLabel* header;
        ReceiptsListModel* rows;
        QSpacerItem* gap;
    };

    /// The chips that choose between this session's receipts and the earlier sessions'.
    QHBoxLayout* chipsRow();
    /// Adds this session's list to `column`, with the text shown while it is empty.
    void addCurrentPart(QVBoxLayout* column);
    QWidget* earlierPart();
    /// The group of the earlier session `sessionId`, filtered by the search.
    EarlierGroup earlierGroup(const QString& sessionId);
    /// A card listing `rows`; a tap on one opens its detail.
    QWidget* receiptCard(ReceiptsListModel* rows);
    /// Shows what the cash and the chosen view call for, apart from the rows themselves.
    void updatePage();
    /// Keeps one group for each earlier session with sales, in the cash's order.
    void updateGroups();
    /// Narrows the earlier sessions' lists to the search field's text.
    void applySearch();
    /// Shows this session's list, or the text saying that it is empty, while it is the chosen view.
    void showCurrentRows();
    /// Shows the groups the search matches, or the text saying that none does.
    void showMatches();

    QCoro::Task<> _showPrevious(bool show);
    QCoro::Task<> _openDetail(ClosedSale sale);
    ClosedSale _current(const ClosedSale& sale) const;
    bool _canView() const;
    ReceiptOffer offerFor(const ClosedSale& sale) const;
    /// What the detail of `sale` shows.
    ReceiptFacts factsOf(const ClosedSale& sale) const;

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
    bool m_previousShown = false;
    bool m_loading = false;
    std::optional<QString> m_loadFailure;
    QLabel* m_cashLine;
    QPushButton* m_currentChip = nullptr;
    QPushButton* m_previousChip = nullptr;
    // This session's view.
    QWidget* m_currentEmpty = nullptr;
    QWidget* m_currentCard = nullptr;
    ReceiptsListModel* m_currentRows = nullptr;
    // The earlier sessions' view.
    QWidget* m_earlierPart = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_earlierNote = nullptr;
    QProgressBar* m_loadingBar = nullptr;
    QLabel* m_loadError = nullptr;
    QVBoxLayout* m_earlierColumn = nullptr;
    /// Whether the earlier sessions are read, so that their groups may show.
    bool m_resultsShown = false;
    /// Whether a keystroke is narrowing the groups, which are shown once it is done.
    bool m_filtering = false;
    QList<EarlierGroup> m_groups;
    QWidget* m_noMatch = nullptr;
    QLabel* m_noMatchText = nullptr;
};

} // namespace tepali
