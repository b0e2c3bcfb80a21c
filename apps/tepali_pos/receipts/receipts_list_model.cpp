/*
 * Turns the sales of one cash session into rows and keeps a view's rows in step with them. A
 * change in the cash, the tickets or the business runs refresh, and a new search runs setFilter;
 * both end in showRows, which edits m_rows towards the wanted list. The state builds up in one
 * order: m_sales and m_tableNames feed m_all, m_all narrowed by m_query gives the wanted rows, and
 * m_rows is what views see. Change m_rows only between the model's begin and end calls, or
 * attached views lose track of their rows.
 */
#include "apps/tepali_pos/receipts/receipts_list_model.h"

#include <utility>

#include <QHash>
#include <QSet>

#include "apps/tepali_pos/common/format/search_text.h"
#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"

namespace tepali {

namespace {

const QString& receiptIdOf(const ReceiptRow& row) {
    return row.sale.receipt().id();
}

} // namespace

// The initialisers lean on the order of declaration in the class: sessionSales reads m_data and
// m_earlierSessionId, and tableNamesOf reads m_sales, so those members must stay declared in that
// order.
ReceiptsListModel::ReceiptsListModel(PosData& data, std::optional<QString> earlierSessionId, QObject* parent)
    : QAbstractListModel(parent)
    , m_data(data)
    , m_earlierSessionId(std::move(earlierSessionId))
    , m_sales(sessionSales())
    , m_tableNames(tableNamesOf(m_sales)) {
    m_all = allRows();
    m_rows = m_all;
    // The rows show the tables' names, which the tickets and the back end's answers give.
    connect(&m_data.cash(), &PosCash::changed, this, &ReceiptsListModel::refresh);
    connect(&m_data.tickets(), &PosTickets::changed, this, &ReceiptsListModel::refresh);
    connect(&m_data.business(), &PosBusiness::changed, this, &ReceiptsListModel::refresh);
}

int ReceiptsListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant ReceiptsListModel::data(const QModelIndex& index, int role) const {
    // A stale or out-of-range index gets an empty QVariant here, so the access to m_rows below
    // stays within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const ReceiptRow& row = m_rows[index.row()];
    switch (role) {
    case keyRole:
        return row.key;
    case Qt::DisplayRole:
    case titleRole:
        return row.title;
    case detailRole:
        return row.detail;
    case totalRole:
        return row.total;
    case voidedRole:
        return row.voided;
    default:
        return {};
    }
}

void ReceiptsListModel::setFilter(const QString& query) {
    // The query is compared in its plain, trimmed form, so typing a space after "yape" leaves
    // m_query equal and touches no row.
    const QString plain = plainSearchText(query.trimmed());
    if (plain == m_query) {
        return;
    }
    m_query = plain;
    showRows(matching());
}

// The reference points into m_rows and lasts only until the rows next change; a caller that waits
// must take a copy. The row must exist.
const ClosedSale& ReceiptsListModel::saleAt(int row) const {
    return m_rows.at(row).sale;
}

void ReceiptsListModel::refresh() {
    // Most notifications touch another session, or nothing this list shows: the cash's list of the
    // session is then the very list read last time, and the tables keep their names.
    QList<ClosedSale> sales = sessionSales();
    if (sales.isSharedWith(m_sales) && tableNamesStay()) {
        return;
    }
    // The names and the sales are replaced before allRows runs, because it reads both; m_all still
    // holds the former rows then, which allRows reuses.
    m_tableNames = tableNamesOf(sales);
    m_sales = std::move(sales);
    m_all = allRows();
    showRows(matching());
}

QList<ClosedSale> ReceiptsListModel::sessionSales() const {
    const PosCash& cash = m_data.cash();
    if (!m_earlierSessionId) {
        return cash.sales();
    }
    for (const PreviousCashSales& previous : cash.previousCashSales()) {
        if (previous.sessionId == *m_earlierSessionId) {
            return previous.sales;
        }
    }
    // A session the cash does not list gives no sales, so its rows go away.
    return {};
}

QHash<QStringList, QString> ReceiptsListModel::tableNamesOf(const QList<ClosedSale>& sales) const {
    QHash<QStringList, QString> names;
    for (const ClosedSale& sale : sales) {
        const QStringList& tables = sale.ticket().tableIds();
        // The key is the whole list of table ids in its order, so a sale at two joined tables has
        // its own entry, and sales at the same tables ask for the label once.
        if (!tables.isEmpty() && !names.contains(tables)) {
            names.insert(tables, m_data.tickets().tablesLabel(tables));
        }
    }
    return names;
}

bool ReceiptsListModel::tableNamesStay() const {
    for (auto known = m_tableNames.cbegin(); known != m_tableNames.cend(); ++known) {
        if (m_data.tickets().tablesLabel(known.key()) != known.value()) {
            return false;
        }
    }
    return true;
}

QString ReceiptsListModel::placeOf(const ClosedSale& sale) const {
    const QStringList& tables = sale.ticket().tableIds();
    return tables.isEmpty() ? receiptPlace(sale, m_data) : m_tableNames.value(tables);
}

QList<ReceiptRow> ReceiptsListModel::matching() const {
    if (m_query.isEmpty()) {
        return m_all;
    }
    QList<ReceiptRow> found;
    for (const ReceiptRow& row : m_all) {
        if (row.searchText.contains(m_query)) {
            found.append(row);
        }
    }
    return found;
}

QList<ReceiptRow> ReceiptsListModel::allRows() const {
    // Most notifications change no sale of the list: a row is written again only when its sale or
    // its tables' names changed.
    QHash<QString, const ReceiptRow*> known;
    for (const ReceiptRow& row : m_all) {
        // These pointers reach into m_all, which stays untouched until the caller assigns the
        // finished list.
        known.insert(receiptIdOf(row), &row);
    }
    QList<ReceiptRow> rows;
    rows.reserve(m_sales.size());
    for (const ClosedSale& sale : m_sales) {
        const ReceiptRow* before = known.value(sale.receipt().id());
        // The place is compared as well as the sale, because a renamed table alters the row's text
        // but not the sale.
        if (before && before->sale == sale && before->place == placeOf(sale)) {
            rows.append(*before);
        } else {
            rows.append(ReceiptRow::of(sale, m_data, m_earlierSessionId.has_value()));
        }
    }
    return rows;
}

void ReceiptsListModel::showRows(const QList<ReceiptRow>& wanted) {
    QSet<QString> wantedIds;
    for (const ReceiptRow& row : wanted) {
        wantedIds.insert(receiptIdOf(row));
    }
    // Runs go from the end, so a removal never shifts the rows still to be checked. With receipts
    // 4, 3, 2, 1 shown and only 2 wanted, row 3 goes first, then rows 0 to 1 together.
    for (qsizetype last = m_rows.size() - 1; last >= 0;) {
        if (wantedIds.contains(receiptIdOf(m_rows[last]))) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > 0 && !wantedIds.contains(receiptIdOf(m_rows[first - 1]))) {
            --first;
        }
        beginRemoveRows({}, static_cast<int>(first), static_cast<int>(last));
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }
    // Inserting can't move a row that stays, so a new order among the kept rows needs a reset.
    if (!keepsOrder(wanted)) {
        beginResetModel();
        m_rows = wanted;
        endResetModel();
        return;
    }
    for (qsizetype row = 0; row < wanted.size();) {
        if (row < m_rows.size() && receiptIdOf(m_rows[row]) == receiptIdOf(wanted[row])) {
            if (m_rows[row] != wanted[row]) {
                m_rows[row] = wanted[row];
                Q_EMIT dataChanged(index(static_cast<int>(row)), index(static_cast<int>(row)));
            }
            ++row;
            continue;
        }
        // The rows before the next one kept are new: they go in together.
        const QString next = row < m_rows.size() ? receiptIdOf(m_rows[row]) : QString();
        // With only receipt 2 shown and 4, 3, 2, 1 wanted, rows 0 to 1 go in, 2 is kept, and row 3
        // goes in last.
        qsizetype last = row;
        while (last + 1 < wanted.size() && receiptIdOf(wanted[last + 1]) != next) {
            ++last;
        }
        beginInsertRows({}, static_cast<int>(row), static_cast<int>(last));
        for (qsizetype added = row; added <= last; ++added) {
            m_rows.insert(added, wanted[added]);
        }
        endInsertRows();
        row = last + 1;
    }
}

bool ReceiptsListModel::keepsOrder(const QList<ReceiptRow>& wanted) const {
    // Walks wanted once and steps through m_rows at each match: shown 3, 1 against wanted 4, 3, 2,
    // 1 reaches the end and keeps its order, while shown 1, 3 stops after 1.
    qsizetype kept = 0;
    for (const ReceiptRow& row : wanted) {
        if (kept < m_rows.size() && receiptIdOf(m_rows[kept]) == receiptIdOf(row)) {
            ++kept;
        }
    }
    return kept == m_rows.size();
}

} // namespace tepali
