#pragma once

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/events/stock.h"

class QBoxLayout;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace tepali {

class PosData;
class PosSegmented;

/// The items destination ("Artículos"): today's availability of every product by category, and the
/// stock of the products and options that count it. A worker with `productsAvailability` marks a
/// product sold out or available again and changes stock counts; others only look. It keeps only
/// the search, the filter and which changes are being saved.
class ItemsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxContentWidth = 920;
    static constexpr int kNarrowBelow = 640;

    ItemsScreen(PosData& model, PosWorker worker, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Lower case with "áéíóúüñ" folded to "aeiouun"; no other letter changes.
    static QString _plain(const QString& text);
    void rebuild();
    QWidget* productRow(const Product& product);
    QWidget* optionRow(const QString& modifierName, const ModifierOption& option);
    QWidget* stockLine(const QString& id, qint64 stock, StockTarget target, const QString& name);
    bool canChange() const;
    void layOutSearch();

    QCoro::Task<> _toggle(Product product, bool available);
    QCoro::Task<> _changeStock(StockTarget target, QString id, QString name, qint64 stock);

    PosData& m_data;
    PosWorker m_worker;
    bool m_onlySoldOut = false;
    QSet<QString> m_saving;
    QScrollArea* m_scroll;
    QWidget* m_page;
    QVBoxLayout* m_column;
    QLineEdit* m_search;
    PosSegmented* m_filter;
    QBoxLayout* m_searchRow;
    QPointer<QWidget> m_top;
    QPointer<QWidget> m_list;
};

} // namespace tepali
