#pragma once

#include <optional>

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "apps/tepali_pos/receipts/receipt_row.h"
#include "tepali_ui/lists/item_key_role.h"

namespace tepali {

class PosData;

/// The receipts of one cash session as the receipts destination lists them, newest first: the
/// session of this device (with times) or one of its earlier sessions (with days and times),
/// narrowed to those the search matches. It follows the cash, the tables and the back end's answers
/// and tells its views only what changed: a changed sale changes its row, a new one inserts a row,
/// so a view keeps its scroll, focus and selection.
class ReceiptsListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        /// "recibo-" and the receipt number.
        keyRole = kItemKeyRole,
        /// The receipt number, with the order when there is one.
        titleRole,
        /// Time, place, methods, document and void, joined with " · ".
        detailRole,
        /// The total, formatted.
        totalRole,
        /// Whether the receipt was voided.
        voidedRole,
    };

    /// The sales of the session `earlierSessionId` among the earlier sessions, or of the current
    /// session without one; `data` outlives the model.
    ReceiptsListModel(PosData& data, std::optional<QString> earlierSessionId, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    /// Lists only the sales whose searched text holds `query`, in its plain form and trimmed; all of
    /// them for an empty one.
    void setFilter(const QString& query);
    /// The sale shown in `row`.
    const ClosedSale& saleAt(int row) const;

private:
    /// Reads the session's sales again and shows those that match, unless neither they nor the names
    /// of their tables changed.
    void refresh();
    /// The session's sales as the cash holds them now.
    QList<ClosedSale> sessionSales() const;
    /// The name of each set of tables that `sales` were served at.
    QHash<QStringList, QString> tableNamesOf(const QList<ClosedSale>& sales) const;
    /// Whether every set of tables in `m_tableNames` keeps its name.
    bool tableNamesStay() const;
    /// Where `sale` was served, with the tables' names as last read.
    QString placeOf(const ClosedSale& sale) const;
    /// The rows of the session's sales, whether they match or not.
    QList<ReceiptRow> allRows() const;
    /// The rows of `m_all` that the search matches.
    QList<ReceiptRow> matching() const;
    /// Changes the rows shown into `wanted` by removing, inserting and changing rows.
    void showRows(const QList<ReceiptRow>& wanted);
    /// Whether the rows that stay after removals keep their order in `wanted`.
    bool keepsOrder(const QList<ReceiptRow>& wanted) const;

    PosData& m_data;
    const std::optional<QString> m_earlierSessionId;
    QString m_query;
    /// The session's sales as last read: while the cash keeps this very list, shared and not copied
    /// since, no sale of the session changed.
    QList<ClosedSale> m_sales;
    /// The names of the sets of tables of `m_sales` as last read, which the tickets and the back end's
    /// answers may change.
    QHash<QStringList, QString> m_tableNames;
    QList<ReceiptRow> m_all;
    QList<ReceiptRow> m_rows;
};

} // namespace tepali
