#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/events/stock.h"

class QBoxLayout;
class QLabel;
class QLineEdit;

namespace tepali {

class ItemsListModel;
class ItemsListView;
class PosData;
class PosSegmented;

/// The items destination ("Artículos"): today's availability of every product by category, and the
/// stock of the products and options that count it. A worker with `productsAvailability` marks a
/// product sold out or available again and changes stock counts; others only look. Its rows, with
/// the search, the filter and which changes are being saved, are an `ItemsListModel`.
class ItemsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxContentWidth = 920;
    static constexpr int kNarrowBelow = 640;

    ItemsScreen(PosData& model, PosWorker worker, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool canChange() const;
    void layOutSearch();
    /// The summary and the counters of available and sold-out products.
    void showTotals();
    /// The words that nothing matches, in place of the cards, once nothing is listed.
    void showEmpty();

    QCoro::Task<> _toggle(Product product, bool available);
    QCoro::Task<> _changeStock(StockTarget target, QString id, QString name, qint64 stock);

    PosData& m_data;
    PosWorker m_worker;
    ItemsListModel* m_items;
    QLineEdit* m_search;
    PosSegmented* m_filter;
    QBoxLayout* m_searchRow;
    QLabel* m_summary;
    QLabel* m_availableCount = nullptr;
    QLabel* m_soldOutCount = nullptr;
    ItemsListView* m_cards;
    QWidget* m_empty;
    QLabel* m_emptyText;
};

} // namespace tepali
