/*
 * Draws the ticket under edit in a side panel, a summary bar or a sheet, and guards changes to it
 * with a busy flag and the ticket's lock. Signals from the editor and the model lead to `refresh`,
 * which reads the ticket anew and hands it to the views. The read-only reason is kept in the
 * editor: `canEditNow` sets or clears it there and `blockedByReadOnly` reads it. The coroutines
 * hold a `QPointer` to the screen and test it after their await before they touch a member,
 * because the screen can be deleted while they are suspended.
 */
#include "apps/tepali_pos/sale/sale_screen.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/business/sync_figures.h"
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/tickets/pos_ticket_locks.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/cash/cash_flows.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/common/pos_message.h"
#include "apps/tepali_pos/sale/ticket/fly_to_ticket.h"
#include "apps/tepali_pos/sale/catalog/sale_catalog.h"
#include "apps/tepali_pos/sale/ticket/ticket_summary_area.h"
#include "tepali_ui/nav/app_shell.h"
#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {

namespace {

// Least height of the sheet's panel as a share of the window's height: a window 800 pixels high
// gives 680.
constexpr qreal kSheetShare = 0.85;

} // namespace

// The model and its editor are kept by reference, so `model` must outlive the screen. The ticket
// belongs to the editor and not to the screen: one set there before the screen is built is the one
// it shows.
SaleScreen::SaleScreen(PosData& model, PosWorker worker, QWidget* parent)
    : QWidget(parent)
    , m_data(model)
    , m_worker(std::move(worker))
    , m_editor(model.tickets().editor())
    , m_flights(new TicketFlights(this))
    , m_bumpSignal(new TicketBumpSignal(this)) {
    setObjectName(QStringLiteral("pagina-home"));
    m_editor.begin();
    CatalogDevice device;
    device.photoOf = [this](const Product& product) { return photoOf(product); };
    // Without figures the answer is false, the same as when no refresh is running.
    device.refreshing = [this] {
        const std::optional<SyncFigures> figures = m_data.business().syncFigures();
        return figures && figures->refreshing;
    };
    m_catalog = new SaleCatalog(catalogTopicsOf(m_data), m_worker, m_categoryId, &m_editor,
                                m_worker.can(Permission::cashOpen), m_data.clock(), std::move(device));
    connect(m_catalog, &SaleCatalog::categoryChosen, this, [this](std::optional<QString> id) {
        // The member copies the id before the catalogue takes it by move; in the opposite order
        // the member would be given a moved-from value.
        m_categoryId = id;
        m_catalog->setCategoryId(std::move(id));
    });
    connect(m_catalog, &SaleCatalog::modeChosen, this,
            [this](ServiceMode mode) { _refused(m_editor.changeMode(mode)); });
    connect(m_catalog, &SaleCatalog::productChosen, this,
            [this](const Product& product, QRect from) { _onProductTap(product, from); });
    connect(m_catalog, &SaleCatalog::tablesAsked, this, [this] { _openTables(); });
    connect(m_catalog, &SaleCatalog::openCashAsked, this, [this] { ensureCashOpen(this, m_data, m_worker); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* catalogColumn = new QVBoxLayout;
    catalogColumn->setSpacing(0);
    catalogColumn->addWidget(m_catalog, 1);
    m_summary = new TicketSummaryArea;
    connect(m_summary, &TicketSummaryArea::openAsked, this, [this] { _openTicketSheet(); });
    m_summaryBump = new TicketBump(m_bumpSignal, 1.05, m_summary);
    m_summaryBump->setObjectName(kBarTarget);
    catalogColumn->addWidget(m_summaryBump);
    row->addLayout(catalogColumn, 1);
    m_divider = new QWidget;
    m_divider->setFixedWidth(1);
    m_divider->setAutoFillBackground(true);
    QPalette palette = m_divider->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(TepaliColors::kHairline));
    m_divider->setPalette(palette);
    row->addWidget(m_divider);
    // Only this panel gets the key for its total. The panel in the sheet is given none, so the key
    // never names two widgets at once.
    m_panel = new TicketPanel(_panel(ticket(), kPanelTarget));
    m_panel->setFixedWidth(TicketPanel::kColumnWidth);
    _listenTo(m_panel, false);
    row->addWidget(m_panel);

    connect(&m_editor, &TicketEditor::ticketChanged, this, &SaleScreen::refresh);
    connect(&m_editor, &TicketEditor::ticketReplaced, this, &SaleScreen::onTicketReplaced);
    // What the panel shows besides the ticket: whether it is saved and on which tables, its kitchen
    // orders, the printers, a link order's place, and the back end's floor plan and workers.
    connect(&m_data.tickets(), &PosTickets::changed, this, &SaleScreen::refresh);
    connect(&m_data.kitchen(), &PosKitchen::changed, this, &SaleScreen::refresh);
    connect(&m_data.printers(), &PosPrinters::changed, this, &SaleScreen::refresh);
    connect(&m_data.inbox(), &OrderInbox::changed, this, &SaleScreen::refresh);
    connect(&m_data.business(), &PosBusiness::changed, this, &SaleScreen::refresh);
    connect(&m_data.cash(), &PosCash::changed, this, &SaleScreen::refresh);
    // The signals above report later changes only, so the first drawing is asked for by hand.
    refresh();
}

SaleScreen::~SaleScreen() {
    // The flights object is a child, which Qt deletes only in the base destructor, after this
    // body. It is disposed here, while the screen's members still exist.
    m_flights->dispose();
    disconnect(&m_data, nullptr, this, nullptr);
    disconnect(&m_data.tickets(), nullptr, this, nullptr);
    disconnect(&m_data.kitchen(), nullptr, this, nullptr);
    disconnect(&m_data.printers(), nullptr, this, nullptr);
    disconnect(&m_data.inbox(), nullptr, this, nullptr);
    disconnect(&m_data.cash(), nullptr, this, nullptr);
    disconnect(&m_editor, nullptr, this, nullptr);
    // A sheet that is still open shows a panel fed by this screen, so it is dismissed along with
    // it.
    if (m_sheet) {
        m_sheet->reject();
    }
}

// Answers a reference into the editor's optional, or to a shared empty ticket when there is none.
// A caller that suspends must take a copy first, as `canEditNow` does, since the editor may
// replace the ticket in the meantime.
const Ticket& SaleScreen::ticket() const {
    // Only a model disposed under the screen drops the ticket without telling it (`onTicketReplaced`).
    static const Ticket nothingUnderEdit{Ticket::Fields{}};
    const std::optional<Ticket>& underEdit = m_editor.ticket();
    return underEdit ? *underEdit : nothingUnderEdit;
}

void SaleScreen::onTicketReplaced(const std::optional<QString>& notice) {
    // The signal carries only the notice, so whether the ticket was replaced or dropped is read
    // from the editor. A replacement needs no further step here.
    if (!m_editor.ticket()) {
        m_editor.leave();
    }
    if (notice) {
        showMessage(*notice);
    }
}

bool SaleScreen::wide() const {
    return TepaliAppShell::isTablet(this);
}

void SaleScreen::refresh() {
    const bool isWide = wide();
    m_divider->setVisible(isWide);
    m_panel->setVisible(isWide);
    m_summaryBump->setVisible(!isWide);
    const Ticket& current = ticket();
    // The side panel's input is built only while it shows. It does not stay stale, because
    // `resizeEvent` calls `refresh` as soon as the width brings the panel back.
    if (isWide) {
        m_panel->setInput(_panel(current, kPanelTarget));
    }
    // Kept current while hidden too: narrowing the window then shows the bar or the empty box at
    // once, without the cross-fade that only a change of the ticket plays.
    const std::optional<QString> tables =
        current.tableIds().isEmpty() ? std::nullopt
                                     : std::optional(m_data.tickets().tablesLabel(current.tableIds()));
    m_summary->setTicket(current, tables);
    if (m_sheetPanel) {
        m_sheetPanel->setInput(_panel(current, std::nullopt));
    }
}

void SaleScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The panel's hidden flag tells which layout was drawn last. Going from 1000 to 500 pixels
    // makes `wide()` false while `isHidden()` is still false: the two are equal, so the layout is
    // redrawn. From 1000 to 900 they differ and nothing is done. `isVisible()` would not serve, as
    // it is also false while a parent is hidden.
    if (wide() == m_panel->isHidden()) {
        refresh();
    }
}

void SaleScreen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A chip over another destination would land on nothing: leaving drops it without a pulse.
    m_flights->dropAll();
}

QCoro::Task<> SaleScreen::_openTicketSheet() {
    // A second tap while the sheet lives does nothing. `m_sheet` is not reset in this method: it
    // empties by itself when the sheet object is deleted.
    if (m_sheet) {
        co_return;
    }
    const QPointer<SaleScreen> alive(this);
    std::function<QWidget*(AdaptiveSheet*)> builder = [this](AdaptiveSheet* sheet) -> QWidget* {
        // The sheet is handed only to the builder, so this is where the screen gets hold of it for
        // the guard above and for the destructor.
        m_sheet = sheet;
        auto* panel = new TicketPanel(_panel(ticket(), std::nullopt));
        _listenTo(panel, true);
        panel->setMinimumHeight(qRound(window()->height() * kSheetShare));
        m_sheetPanel = panel;
        return panel;
    };
    AdaptiveSheetOptions options;
    options.maxWidth = 560;
    options.sheetColor = QColor::fromRgba(TepaliColors::kSurface);
    auto showing = showAdaptiveSheet<int>(this, builder, options);
    co_await std::move(showing);
    if (alive) {
        // From here on `refresh` leaves the sheet's panel alone, even if the widget has not been
        // deleted yet.
        m_sheetPanel = nullptr;
    }
}

QCoro::Task<> SaleScreen::run(std::function<QCoro::Task<>()> action) {
    if (m_busy) {
        co_return;
    }
    const QPointer<SaleScreen> alive(this);
    // Nothing suspends between the test of the flag and this line, so two presses in a row cannot
    // both start an action.
    m_busy = true;
    refresh();
    std::exception_ptr failure;
    try {
        auto running = action();
        co_await std::move(running);
    } catch (...) {
        // The exception is kept instead of being shown inside the handler, so success and failure
        // both pass the test for a living screen before a member is touched.
        failure = std::current_exception();
    }
    if (!alive) {
        co_return;
    }
    if (failure) {
        showMessage(describePosError(failure));
    }
    // The flag falls before the redraw, so that the actions withheld during the run can be offered
    // again.
    m_busy = false;
    refresh();
}

void SaleScreen::showMessage(const QString& text) {
    showPosMessage(this, text);
}

std::optional<QString> SaleScreen::_readOnly() const {
    return m_editor.readOnlyReason();
}

bool SaleScreen::_refused(const std::optional<QString>& refusal) {
    if (!refusal) {
        return false;
    }
    showMessage(*refusal);
    refresh();
    return true;
}

bool SaleScreen::blockedByReadOnly() {
    if (const std::optional<QString> reason = _readOnly()) {
        showMessage(*reason);
        return true;
    }
    return false;
}

QCoro::Task<bool> SaleScreen::canEditNow() {
    // A saved ticket can already be on screen while its opening still runs, so an edit is put off
    // until that ends.
    if (m_opening) {
        showMessage(QStringLiteral("Abriendo la mesa, un momento…"));
        co_return false;
    }
    const Ticket current = ticket();
    // A ticket that the model does not hold as saved needs no lock and may be edited without
    // asking.
    if (!m_data.tickets().isSavedTicket(current.id())) {
        co_return true;
    }
    const QPointer<SaleScreen> alive(this);
    // A read-only reason left by an earlier refusal turns this call into a new request for the
    // ticket, so a worker gets it by tapping again once the other holder has let go.
    const bool retry = _readOnly().has_value();
    auto asking = retry ? m_data.locks().takeTicket(current, m_worker)
                        : m_data.locks().ensureTicketLock(current, m_worker);
    const TicketAccess access = co_await std::move(asking);
    // False makes the caller stop, as there is no screen left to edit on.
    if (!alive) {
        co_return false;
    }
    if (access.granted) {
        if (_readOnly()) {
            m_editor.setReadOnlyReason(std::nullopt);
        }
        co_return true;
    }
    m_editor.setReadOnlyReason(access.message);
    showMessage(access.message.value_or(QStringLiteral("Esta mesa no se puede editar ahora")));
    co_return false;
}

// `ticket` has to be the one under edit: its tables come from the argument, but the unsaved work
// is read from the editor.
bool SaleScreen::_closable(const Ticket& ticket) const {
    return !ticket.tableIds().isEmpty() && !m_editor.hasUnsavedWork();
}

} // namespace tepali
