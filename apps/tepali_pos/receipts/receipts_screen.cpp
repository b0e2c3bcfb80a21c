/*
 * Builds the receipts page and drives it: the receipts of the current cash, those of earlier
 * sessions behind a second chip, and the detail sheet opened from a row. The list models follow
 * the data by themselves; updatePage sets what surrounds them, and their row signals lead to
 * showCurrentRows or showMatches, which decide what is visible. The flags m_previousShown,
 * m_loading, m_loadFailure and m_resultsShown hold the page's state, so a change sets them first
 * and then calls updatePage. Loading earlier sales and showing the sheet are coroutines, which
 * must check that the screen still exists after each wait before they use it.
 */
#include "apps/tepali_pos/receipts/receipts_screen.h"

#include <utility>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/inbox/delivery_charges.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/common/format/time_format.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/common/destination_page.h"
#include "apps/tepali_pos/common/raised_card.h"
#include "apps/tepali_pos/receipts/receipt_row.h"
#include "apps/tepali_pos/receipts/receipt_row_delegate.h"
#include "apps/tepali_pos/receipts/receipts_list_model.h"
#include "tepali_ui/widgets/wrapped_label.h"
#include "tepali_ui/lists/page_list_view.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

namespace {

/// A wrapping text in `role` and `tone`, as `label` makes it, but one that keeps the heights it
/// measured (the page lays these out again on every change).
QLabel* wrappedLabel(const QString& value, TextRole role, Tone tone, const QString& key = {}) {
    // The label has no parent yet; the layout it is added to gives it one, and with it an owner.
    auto* label = new WrappedLabel(value);
    label->setFont(textFont(role));
    label->setObjectName(key);
    setTone(label, tone);
    return label;
}

// Tells three states apart: no session known, one open now, and the last one closed.
QString cashLine(const std::optional<CashSession>& session) {
    if (!session) {
        return QStringLiteral("Aún no se abrió la caja en este equipo");
    }
    if (session->isOpen()) {
        return QStringLiteral("Caja abierta desde ") + formatShortDateTime(session->openedAt());
    }
    // A closed session without a closing time shows its opening time at both ends instead of
    // failing.
    return QStringLiteral("Última caja: ") + formatShortDateTime(session->openedAt()) +
           QStringLiteral(" a ") + formatShortDateTime(session->closedAt().value_or(session->openedAt()));
}

/// "04/03 09:15": the day and month with two digits each, then the time.
QString dayAndTime(const QDateTime& time) {
    return formatShortDateTime(time);
}

QString groupHeader(const PreviousCashSales& previous) {
    QString header = QStringLiteral("Caja del ") + dayAndTime(previous.openedAt);
    // A session without a closing time gets the opening alone, as in "Caja del 04/03 09:15".
    if (previous.closedAt) {
        header += QStringLiteral(" · cerró ") + dayAndTime(*previous.closedAt);
    }
    return header;
}

// The key names the label inside and not the box returned, so a caller that wants to change the
// text looks the label up by it.
QWidget* emptyState(const QString& message, const QString& key) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, Space::xxl, 0, Space::xxl);
    column->setSpacing(Space::s);
    column->addWidget(new IconView(TepaliIcon::receipt, 40, QColor::fromRgba(TepaliColors::kMuted)), 0,
                      Qt::AlignHCenter);
    QLabel* label = wrappedLabel(message, TextRole::lineMedium, Tone::muted, key);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    return box;
}

/// A choice chip that runs its call on every tap, also when it is already selected.
QPushButton* chip(const QString& label, const QString& key, bool selected) {
    auto* button = new QPushButton(label);
    button->setObjectName(key);
    button->setAutoDefault(false);
    // A checkable button flips its own state on a tap, so tapping the selected chip would leave it
    // off; updatePage sets both chips again from m_previousShown.
    button->setCheckable(true);
    button->setChecked(selected);
    setButtonVariant(button, ButtonVariant::chip);
    return button;
}

/// Where the first earlier session's group goes in the earlier sessions' column: after the search
/// field, the note, the loading bar and the load's error. Each group is its box and the gap below.
constexpr int kFirstGroupItem = 4;

/// The earlier sessions that have sales, newest first.
QList<PreviousCashSales> listedSessions(const PosCash& cash) {
    // Sessions without sales are left out here, so they get no group and no header.
    QList<PreviousCashSales> listed;
    for (const PreviousCashSales& previous : cash.previousCashSales()) {
        if (!previous.sales.isEmpty()) {
            listed.append(previous);
        }
    }
    return listed;
}

} // namespace

// Builds the whole page once; later changes only show, hide or refill its parts. A worker who may
// not view receipts gets the cash line and a notice, and the chips, lists and search are never
// made.
ReceiptsScreen::ReceiptsScreen(PosData& model, PosWorker worker, QWidget* parent)
    : QWidget(parent)
    , m_data(model)
    , m_worker(std::move(worker))
    , m_cashLine(wrappedLabel(QString(), TextRole::labelLarge, Tone::muted, QStringLiteral("linea-caja"))) {
    setObjectName(QStringLiteral("pagina-receipts"));
    auto* scroll = new QScrollArea;
    QVBoxLayout* column = destinationColumn(this, scroll, QStringLiteral("contenido-recibos"), Space::l);
    column->addWidget(label(QStringLiteral("Recibos"), TextRole::headlineSmall, Tone::brand,
                            QStringLiteral("titulo-destino")));
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(Space::l);
    bodyColumn->addWidget(m_cashLine);
    if (_canView()) {
        bodyColumn->addLayout(chipsRow());
        addCurrentPart(bodyColumn);
        bodyColumn->addWidget(earlierPart());
    } else {
        bodyColumn->addWidget(wrappedLabel(QStringLiteral("Tu rol no tiene acceso a los recibos."),
                                           TextRole::lineMedium, Tone::neutral,
                                           QStringLiteral("sin-acceso-recibos")));
    }
    column->addWidget(body);
    column->addStretch(1);
    // Runs after the parts are built, because it uses the chips, the lists and the earlier
    // sessions' column.
    updatePage();
    // Qt calls slots in the order they were connected. The current list connected to the cash when
    // it was made, so its rows are already fresh when updatePage counts them.
    connect(&m_data.cash(), &PosCash::changed, this, &ReceiptsScreen::updatePage);
}

// One of the three permissions is enough. The constructor and updatePage must go by the same test,
// since the widgets updatePage touches exist only when it held at construction.
bool ReceiptsScreen::_canView() const {
    return m_worker.can(Permission::paymentsRegister) || m_worker.can(Permission::cashView) ||
           m_worker.can(Permission::reportsView);
}

// Also false when a parent is hidden, as when the user has moved to another page, so a choice made
// in the sheet is then dropped.
bool ReceiptsScreen::stillShown() const {
    return isVisible();
}

QHBoxLayout* ReceiptsScreen::chipsRow() {
    auto* chips = new QHBoxLayout;
    chips->setSpacing(Space::s);
    m_currentChip = chip(QStringLiteral("Esta caja"), QStringLiteral("recibos-esta-caja"), true);
    // Connected to clicked and not to toggled: updatePage calls setChecked, which emits toggled
    // and would start this again. The returned task is dropped, and the coroutine runs on without
    // it.
    connect(m_currentChip, &QPushButton::clicked, this, [this] { _showPrevious(false); });
    m_previousChip =
        chip(QStringLiteral("Cajas anteriores"), QStringLiteral("recibos-cajas-anteriores"), false);
    connect(m_previousChip, &QPushButton::clicked, this, [this] { _showPrevious(true); });
    chips->addWidget(m_currentChip);
    chips->addWidget(m_previousChip);
    chips->addStretch(1);
    return chips;
}

void ReceiptsScreen::addCurrentPart(QVBoxLayout* column) {
    // No session id means the current session. The screen is the model's parent, as a view does
    // not own its model.
    m_currentRows = new ReceiptsListModel(m_data, std::nullopt, this);
    m_currentEmpty =
        emptyState(QStringLiteral("Todavía no hay recibos en esta caja"), QStringLiteral("sin-recibos"));
    m_currentCard = receiptCard(m_currentRows);
    column->addWidget(m_currentEmpty);
    column->addWidget(m_currentCard);
    // Only signals that can alter the number of rows matter here; a changed row can't make the
    // list empty or fill it.
    connect(m_currentRows, &QAbstractItemModel::rowsInserted, this, &ReceiptsScreen::showCurrentRows);
    connect(m_currentRows, &QAbstractItemModel::rowsRemoved, this, &ReceiptsScreen::showCurrentRows);
    connect(m_currentRows, &QAbstractItemModel::modelReset, this, &ReceiptsScreen::showCurrentRows);
}

// At most one of the two is visible: with the earlier sessions shown both are hidden, otherwise
// the card shows when there are rows and the message when there are none.
void ReceiptsScreen::showCurrentRows() {
    const bool any = m_currentRows->rowCount() > 0;
    m_currentEmpty->setVisible(!m_previousShown && !any);
    m_currentCard->setVisible(!m_previousShown && any);
}

// The order of the items matters: search, note, loading bar and error take positions 0 to 3, the
// groups are inserted from position 4, and the message for no matches stays after them.
QWidget* ReceiptsScreen::earlierPart() {
    m_earlierPart = new QWidget;
    auto* column = new QVBoxLayout(m_earlierPart);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Space::m);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("buscar-recibo"));
    m_search->setPlaceholderText(QStringLiteral("Buscar recibo, pedido o monto"));
    addSearchActions(m_search);
    connect(m_search, &QLineEdit::textChanged, this, &ReceiptsScreen::applySearch);
    column->addWidget(m_search);
    m_earlierNote =
        wrappedLabel(QString(), TextRole::noteMedium, Tone::muted, QStringLiteral("nota-cajas-anteriores"));
    column->addWidget(m_earlierNote);
    m_loadingBar = new QProgressBar;
    m_loadingBar->setObjectName(QStringLiteral("cargando-recibos"));
    // An equal minimum and maximum makes Qt draw a busy bar without a percentage.
    m_loadingBar->setRange(0, 0);
    m_loadingBar->setTextVisible(false);
    column->addWidget(m_loadingBar);
    m_loadError =
        wrappedLabel(QString(), TextRole::bodyStrong, Tone::danger, QStringLiteral("error-recibos"));
    column->addWidget(m_loadError);
    m_noMatch = emptyState(QString(), QStringLiteral("sin-recibos"));
    // The current part has a label with the same name, so the search starts at this box and not at
    // the screen.
    m_noMatchText = m_noMatch->findChild<QLabel*>(QStringLiteral("sin-recibos"));
    column->addWidget(m_noMatch);
    // Kept for updateGroups, which inserts and removes groups, and for showMatches, which holds
    // back its layout.
    m_earlierColumn = column;
    return m_earlierPart;
}

// Makes a group but does not place it: until updateGroups inserts them, the box has no parent and
// the gap belongs to no layout. The model belongs to the screen, so removing a group has to delete
// it separately.
ReceiptsScreen::EarlierGroup ReceiptsScreen::earlierGroup(const QString& sessionId) {
    EarlierGroup group{.sessionId = sessionId,
                       .box = new QWidget,
                       .header = wrappedLabel(QString(), TextRole::lineHeavy, Tone::neutral,
                                              QStringLiteral("caja-recibos-") + sessionId),
                       .rows = new ReceiptsListModel(m_data, sessionId, this),
                       .gap = new QSpacerItem(0, Space::s, QSizePolicy::Minimum, QSizePolicy::Fixed)};
    // A session that appears while a search is typed must list only its matches. The row signals
    // are connected further down, so this filtering does not call showMatches.
    group.rows->setFilter(m_search->text());
    // The header and the card stand as far apart as the column's own items.
    auto* column = new QVBoxLayout(group.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_earlierColumn->spacing());
    column->addWidget(group.header);
    column->addWidget(receiptCard(group.rows));
    connect(group.rows, &QAbstractItemModel::rowsInserted, this, &ReceiptsScreen::showMatches);
    connect(group.rows, &QAbstractItemModel::rowsRemoved, this, &ReceiptsScreen::showMatches);
    connect(group.rows, &QAbstractItemModel::modelReset, this, &ReceiptsScreen::showMatches);
    return group;
}

// Used for the current session and for each earlier group. The card owns the view, while the model
// belongs to the screen and must outlive the view.
QWidget* ReceiptsScreen::receiptCard(ReceiptsListModel* rows) {
    auto* card = new RaisedCard;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, Space::xs, 0, Space::xs);
    column->setSpacing(0);
    auto* view = new PageListView;
    view->setObjectName(QStringLiteral("lista-recibos"));
    // The view does not take ownership of a delegate, so the delegate gets the view as its parent.
    view->setItemDelegate(new ReceiptRowDelegate(view));
    view->setModel(rows);
    // saleAt returns a reference into the model's rows; _openDetail takes the sale by value, so
    // its copy holds while the sheet is open and the rows change.
    connect(view, &PageListView::chosen, this,
            [this, rows](const QModelIndex& index) { _openDetail(rows->saleAt(index.row())); });
    column->addWidget(view);
    return card;
}

// Brings everything around the lists in line with the cash and the flags. It can run at any time
// and as often as needed, since it reads the state afresh and keeps the groups that are still
// listed.
void ReceiptsScreen::updatePage() {
    const PosCash& cash = m_data.cash();
    m_cashLine->setText(cashLine(cash.cashSession()));
    // Without access only the cash line exists, and the pointers used below were never set.
    if (!_canView()) {
        return;
    }
    m_currentChip->setChecked(!m_previousShown);
    m_previousChip->setChecked(m_previousShown);
    showCurrentRows();
    m_earlierPart->setVisible(m_previousShown);
    const std::optional<CashSession>& session = cash.cashSession();
    m_earlierNote->setText(
        session && session->isOpen()
            ? QStringLiteral(
                  "Ventas de los últimos 30 días guardadas en este equipo. Al anular una, el dinero sale "
                  "de la caja abierta y la caja de la venta no cambia.")
            : QStringLiteral("Abre la caja para devolver el dinero de una venta de una caja anterior."));
    // Once the earlier sales have been loaded, a further load shows no bar and leaves the groups
    // on the page while it runs.
    const bool loading = m_loading && !cash.previousSalesLoaded();
    m_loadingBar->setVisible(loading);
    // The error waits for the end of loading, so the bar and the error are never shown together.
    m_loadError->setVisible(!loading && m_loadFailure.has_value());
    m_loadError->setText(m_loadFailure.value_or(QString()));
    // Set before updateGroups, whose last step, showMatches, reads it.
    m_resultsShown = !loading && !m_loadFailure.has_value();
    updateGroups();
}

// Matches the groups to the sessions that have sales, by session id. Only the difference is
// removed or built, then the headers and the visibility are refreshed in every case.
void ReceiptsScreen::updateGroups() {
    const QList<PreviousCashSales> listed = listedSessions(m_data.cash());
    QStringList wanted;
    for (const PreviousCashSales& previous : listed) {
        wanted.append(previous.sessionId);
    }
    QStringList held;
    for (const EarlierGroup& group : std::as_const(m_groups)) {
        held.append(group.sessionId);
    }
    if (wanted != held) {
        // The sessions change only when the earlier sales are read or a session closes: the groups of
        // sessions still listed stay as they are, with their rows and lists.
        for (qsizetype i = m_groups.size() - 1; i >= 0; --i) {
            // Going backwards, removeAt shifts only groups already looked at. The reference ends
            // with removeAt, so nothing may use the group after it.
            const EarlierGroup& group = m_groups[i];
            if (!wanted.contains(group.sessionId)) {
                // removeItem only takes the spacer out of the layout, so it is deleted by hand.
                // The box goes before the model, so the view inside it never outlives its rows.
                m_earlierColumn->removeItem(group.gap);
                delete group.gap;
                delete group.box;
                delete group.rows;
                m_groups.removeAt(i);
            }
        }
        for (qsizetype i = 0; i < listed.size(); ++i) {
            // With A and C held and A, B, C listed, A is passed over, B goes in at 1, and C, now
            // at 2, matches on the next turn. This relies on the kept groups standing in the order
            // of the list.
            if (i < m_groups.size() && m_groups[i].sessionId == listed[i].sessionId) {
                continue;
            }
            m_groups.insert(i, earlierGroup(listed[i].sessionId));
            // A group takes two items, the box and its gap, so group 0 starts at item 4 and group
            // 1 at item 6, with its gap at 7.
            const int at = kFirstGroupItem + 2 * static_cast<int>(i);
            m_earlierColumn->insertWidget(at, m_groups[i].box);
            m_earlierColumn->insertItem(at + 1, m_groups[i].gap);
        }
    }
    for (qsizetype i = 0; i < listed.size(); ++i) {
        // Written on each update, since a session can get its closing time while the list of ids
        // stays the same.
        m_groups[i].header->setText(groupHeader(listed[i]));
    }
    showMatches();
}

void ReceiptsScreen::applySearch() {
    // The groups answer the keystroke together: the page is shown once for all of them, not once for
    // every group whose rows change.
    m_filtering = true;
    // Each setFilter may emit several row signals; they reach showMatches, which returns at once
    // while m_filtering is set.
    for (const EarlierGroup& group : std::as_const(m_groups)) {
        group.rows->setFilter(m_search->text());
    }
    m_filtering = false;
    // Settles which groups are visible before the layout below, so that layout works with the
    // final set.
    showMatches();
    // The lists, the cards and the page lay out now, before the repaint: left to the event loop, each
    // would lay out in a pass of its own and the screen would be painted again after each (four times
    // for the keystroke that brings 500 rows back).
    for (const EarlierGroup& group : std::as_const(m_groups)) {
        // receiptCard puts a PageListView in each group's box, so the lookup finds one here.
        group.box->findChild<PageListView*>()->layOutRowsNow();
    }
    // A null receiver stands for all objects, and the type limits this to layout requests; other
    // posted events stay queued in their order.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Decides which groups show and whether the message for no results does. It needs m_resultsShown
// up to date and runs after each change to the groups' rows.
void ReceiptsScreen::showMatches() {
    if (m_filtering) {
        return;
    }
    // Each group shown would lay the whole column out at once, wrapped labels included: the column
    // is laid out once, after all of them.
    m_earlierColumn->setEnabled(false);
    bool any = false;
    for (const EarlierGroup& group : std::as_const(m_groups)) {
        // While sales load for the first time or after a failed load no group shows, even if its
        // model has rows.
        const bool shown = m_resultsShown && group.rows->rowCount() > 0;
        group.box->setVisible(shown);
        any = any || shown;
    }
    m_earlierColumn->setEnabled(true);
    // Enabling the layout does not lay it out by itself, so the pending layout is run here, once
    // for all groups.
    m_earlierColumn->activate();
    // A search of spaces counts as none, as it does in setFilter. An empty page then says that no
    // sales are kept, and not that nothing matched.
    m_noMatchText->setText(m_search->text().trimmed().isEmpty()
                               ? QStringLiteral("No hay ventas de cajas anteriores guardadas en este equipo")
                               : QStringLiteral("Ningún recibo coincide con la búsqueda"));
    // Stays hidden during a first load and after a failure, when having no groups says nothing
    // about the sales.
    m_noMatch->setVisible(m_resultsShown && !any);
}

// Switches between the current and the earlier sessions. The page changes at once, and for the
// earlier ones the sales are then loaded and the page updated again with the result.
QCoro::Task<> ReceiptsScreen::_showPrevious(bool show) {
    m_previousShown = show;
    // Clears the last error, so tapping the chip again after a failed load is a new try.
    m_loadFailure.reset();
    if (!show) {
        updatePage();
        co_return;
    }
    m_loading = true;
    updatePage();
    // The screen may be destroyed while the load is awaited; the guard lives in the coroutine and
    // tells so without touching the screen.
    const QPointer<ReceiptsScreen> alive(this);
    std::exception_ptr failure;
    try {
        auto loading = m_data.cash().loadPreviousSales();
        co_await std::move(loading);
    } catch (...) {
        // Only stored here: describing it writes to a member, which has to wait for the check that
        // the screen is still there.
        failure = std::current_exception();
    }
    if (!alive) {
        co_return;
    }
    if (failure) {
        m_loadFailure = describePosError(failure);
    }
    m_loading = false;
    // Reads m_previousShown again, so if the user went back to the current cash during the load,
    // the page stays there.
    updatePage();
}

// The copy the caller holds may be old; the cash's own is preferred, and the caller's serves when
// the cash no longer finds the sale.
ClosedSale ReceiptsScreen::_current(const ClosedSale& sale) const {
    return m_data.cash().saleOf(sale.receipt().id()).value_or(sale);
}

// Works out which actions the detail offers. With a printer, a sale without an electronic document
// gets reprint; one with a printable document gets print until it is printed and reprint after
// that; an electronic sale with no printable document gets neither.
ReceiptOffer ReceiptsScreen::offerFor(const ClosedSale& sale) const {
    const bool electronic = sale.isElectronic();
    const bool voided = sale.receipt().status() == ReceiptStatus::voided;
    // Empty when the sale has no current document, which counts as not printable but, unless the
    // sale is voided, as one that can be sent.
    const std::optional<ElectronicDocument> current = sale.currentDocument();
    const bool printable = electronic && current && current->isPrintable();
    const bool unprinted = printable && !m_data.printers().documentPrinted(sale);
    const bool printer = m_data.printers().canPrintReceipts();
    return ReceiptOffer{
        .voidIt = _canVoid(sale),
        .reprint = printer && !unprinted && (!electronic || printable),
        .print = printer && unprinted,
        .issue = _canIssue(sale),
        .send = electronic && !voided && (!current || current->status() == ElectronicDocumentStatus::pending),
        .deliverySlip = printer && m_data.inbox().deliveryCharges().deliveryOrderForSale(sale).has_value(),
    };
}

// Gathers all that the detail shows into one value, read afresh on each call, so the detail needs
// no access to the data itself.
ReceiptFacts ReceiptsScreen::factsOf(const ClosedSale& sale) const {
    const Receipt& receipt = sale.receipt();
    // Stays empty for a sale of the current session, as only an earlier one has a previous cash to
    // name.
    std::optional<QDateTime> earlierCashOpenedAt;
    if (const std::optional<PreviousCashSales> previous = m_data.cash().previousCashOf(sale)) {
        earlierCashOpenedAt = previous->openedAt;
    }
    std::optional<QString> otherDevice;
    // The device is named only when the receipt carries one and it is not this device.
    if (receipt.deviceId() && *receipt.deviceId() != m_data.business().deviceId()) {
        otherDevice = m_data.deviceNameOf(receipt.deviceId());
    }
    const std::optional<CashSession>& session = m_data.cash().cashSession();
    return ReceiptFacts{
        .sale = sale,
        .businessName = m_data.businessName(),
        .cashier = m_data.workerName(receipt.workerId()),
        .earlierCashOpenedAt = earlierCashOpenedAt,
        .otherDevice = otherDevice,
        .place = receiptPlace(sale, m_data),
        .voidedBy = receipt.voidedBy() ? m_data.workerName(*receipt.voidedBy()) : QString(),
        .discountAuthorisedBy =
            receipt.discount() ? m_data.workerName(receipt.discount()->authorizedBy()) : QString(),
        .openCashId = session && session->isOpen() ? std::optional<QString>(session->id()) : std::nullopt,
        .offer = offerFor(sale),
    };
}

// Shows a sale in a sheet, waits for a choice and runs it. The sale is taken by value because the
// coroutine outlives the call, and with it the row the sale came from.
QCoro::Task<> ReceiptsScreen::_openDetail(ClosedSale sale) {
    const QPointer<ReceiptsScreen> alive(this);
    std::function<QWidget*(AdaptiveSheet*)> builder = [this, sale](AdaptiveSheet* sheet) -> QWidget* {
        // The detail asks this screen what it offers: it closes when the screen goes.
        connect(this, &QObject::destroyed, sheet, &QDialog::reject);
        auto* detail = new ReceiptDetail(factsOf(_current(sale)));
        // The choice crosses the sheet as an int in a QVariant, to match showAdaptiveSheet<int>,
        // and is cast back in the switch below.
        connect(detail, &ReceiptDetail::chosen, sheet,
                [sheet](ReceiptChoice choice) { sheet->pop(QVariant::fromValue(static_cast<int>(choice))); });
        // The freshest copy of the sale, with the tables' names and the back end's answers, so a void
        // or a document arriving elsewhere shows at once.
        const auto refresh = [this, detail] { detail->setFacts(factsOf(_current(detail->facts().sale))); };
        // The detail is the context of these three connections, so they end when it is destroyed
        // and refresh never runs on a deleted widget.
        connect(&m_data.business(), &PosBusiness::changed, detail, refresh);
        connect(&m_data.cash(), &PosCash::changed, detail, refresh);
        connect(&m_data.tickets(), &PosTickets::changed, detail, refresh);
        return detail;
    };
    AdaptiveSheetOptions options;
    options.maxWidth = 560;
    options.sheetColor = QColor::fromRgba(TepaliColors::kSurface);
    // The detail takes the most a sheet is given, handle included, and scrolls inside it.
    options.tallest = true;
    auto showing = showAdaptiveSheet<int>(this, builder, options);
    const std::optional<int> chosen = co_await std::move(showing);
    // The order counts: an empty result means the sheet closed without a choice, and alive must be
    // checked before stillShown, which is called on the screen.
    if (!chosen || !alive || !stillShown()) {
        co_return;
    }
    // The sale may have changed while the sheet was open, for instance by a void or a document
    // arriving, so the action gets the copy the cash holds now.
    const ClosedSale fresh = _current(sale);
    // One choice runs one action, and the coroutine waits for it to end before it finishes itself.
    switch (static_cast<ReceiptChoice>(*chosen)) {
    case ReceiptChoice::voidIt: {
        auto running = _voidReceipt(fresh);
        co_await std::move(running);
        break;
    }
    case ReceiptChoice::reprint: {
        auto running = _reprint(fresh);
        co_await std::move(running);
        break;
    }
    case ReceiptChoice::print: {
        auto running = _print(fresh);
        co_await std::move(running);
        break;
    }
    case ReceiptChoice::issue: {
        auto running = _issue(fresh);
        co_await std::move(running);
        break;
    }
    case ReceiptChoice::send: {
        auto running = _send(fresh);
        co_await std::move(running);
        break;
    }
    case ReceiptChoice::deliverySlip: {
        auto running = _printDeliverySlip(fresh);
        co_await std::move(running);
        break;
    }
    }
}

} // namespace tepali
