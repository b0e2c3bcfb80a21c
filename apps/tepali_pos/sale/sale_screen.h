#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/sale/sale_charge_road.h"
#include "apps/tepali_pos/sale/sale_void_road.h"
#include "apps/tepali_pos/sale/ticket/ticket_panel.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

class AdaptiveSheet;
class PosData;
class SaleCatalog;
class TicketBump;
class TicketBumpSignal;
class TicketEditor;
class TicketFlights;
class TicketSummaryArea;

/// The sale destination ("Ventas"): the catalogue beside the 360-pixel ticket panel from 600
/// logical pixels of window width, above the ticket summary bar on narrower windows (the panel then
/// opens in a sheet). It draws the ticket under edit from the model's editor, asks the dialogs that a
/// change needs, hands the change to the editor and shows its refusal, and runs the sale's roads;
/// everything it changes goes through the model.
class SaleScreen : public QWidget {
    Q_OBJECT
public:
    /// The flight-target keys: the panel's total on a wide window, the summary area on a narrow one.
    static inline const QString kPanelTarget = QStringLiteral("destino-ticket-panel");
    static inline const QString kBarTarget = QStringLiteral("destino-ver-ticket");

    SaleScreen(PosData& model, PosWorker worker, QWidget* parent = nullptr);
    ~SaleScreen() override;

    // What the charge and void roads use.

    PosData& data() const { return m_data; }
    const PosWorker& worker() const { return m_worker; }
    /// The ticket under edit, as the model's editor holds it.
    const Ticket& ticket() const;
    /// A model action is running: actions and voids are withheld.
    bool busy() const { return m_busy; }
    /// Runs one model action under the busy flag; nothing while busy. A failure is shown as
    /// `describePosError` of it; the flag is cleared afterwards while the screen exists.
    QCoro::Task<> run(std::function<QCoro::Task<>()> action);
    /// Shows `text` as the floating message while the screen exists.
    void showMessage(const QString& text);
    /// Whether the ticket under edit may be changed now: asks for its edit lock when it is saved, and
    /// enters or leaves the read-only state from the answer.
    QCoro::Task<bool> canEditNow();
    /// When a read-only reason is set: shows it and answers true.
    bool blockedByReadOnly();
    /// Saved, the worker takes orders, nothing runs and nothing is read-only.
    bool canVoidItems(const Ticket& ticket) const;

    /// How long a charge waits for its boleta or factura before it goes on without it.
    void setDocumentWait(std::chrono::milliseconds wait) { m_documentWait = wait; }

    /// The flights in the air (tests).
    const TicketFlights& flights() const { return *m_flights; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The screen's state and layout (sale_screen.cpp).
    /// The model replaced or dropped the ticket under edit: a dropped one is left for a new one.
    void onTicketReplaced(const std::optional<QString>& notice);
    /// Draws the panel, the summary area and the layout again from the state.
    void refresh();
    bool wide() const;
    QCoro::Task<> _openTicketSheet();
    std::optional<QString> _readOnly() const;
    /// Shows `refusal` when there is one, drawing the screen again so that a control that moved shows
    /// the ticket as it stayed; answers whether there was one.
    bool _refused(const std::optional<QString>& refusal);
    /// "Salir de la mesa" is offered: the ticket is on tables and holds no unsaved work.
    bool _closable(const Ticket& ticket) const;

    // Products, lines, the mode and the tables (sale_screen_products.cpp).
    QCoro::Task<> _onProductTap(Product product, std::optional<QRect> from);
    void _flyToTicket(QRect from, const Product& product);
    std::optional<TicketItem> _itemOf(const QString& lineId) const;
    QCoro::Task<> _editItem(TicketItem item);
    QCoro::Task<> _openTables();
    QCoro::Task<> _openSaved(Ticket ticket);
    QCoro::Task<std::optional<Ticket>> _chooseTicket(QString tableId, QList<Ticket> tickets);
    /// The product's photo address; none in the demonstration and without an image.
    std::optional<QString> photoOf(const Product& product) const;

    // The panel and its actions (sale_screen_panel.cpp).
    TicketPanelInput _panel(const Ticket& ticket, std::optional<QString> totalKey);
    /// Answers what `panel` asks; in the ticket sheet, an action of the ticket as a whole leaves the
    /// sheet first.
    void _listenTo(TicketPanel* panel, bool inSheet);
    void _runAction(TicketActionKind kind);
    void _runMenuAction(TicketMenuKind kind);
    QList<TicketAction> _actionsFor(const Ticket& ticket);
    QList<TicketMenuAction> menuFor(const Ticket& ticket);
    bool _canCharge() const;
    std::optional<QString> _hintFor(const Ticket& ticket) const;
    QCoro::Task<> _saveToTable();
    QCoro::Task<> _changeTables(bool join);
    QCoro::Task<> _printPreBill();
    QCoro::Task<> _reprintKitchen();
    QCoro::Task<> _editCustomerName();
    void _onTicketItemTap(const QString& itemId);
    QCoro::Task<> _showItemDetail(TicketItem item);

    // Where the tables sheet, the charge and the voids meet this screen.
    QCoro::Task<std::optional<QString>> openTablesSheet();
    /// The charge road; a press while it runs does nothing.
    QCoro::Task<> startCharge();
    QCoro::Task<> voidLine(QString itemId);
    QCoro::Task<> voidTicket();
    /// Takes the ticket a void road answered and shows its message.
    void applyVoid(const VoidOutcome& outcome);
    void setBusy(bool busy);
    /// Nothing runs and the ticket under edit may be changed now (`canEditNow`); false as well once
    /// the screen went during the check.
    QCoro::Task<bool> _readyToEdit();

    PosData& m_data;
    PosWorker m_worker;
    TicketEditor& m_editor;
    bool m_busy = false;
    /// The charge road runs, from the check of the ticket's lock to the receipt.
    bool m_charging = false;
    std::chrono::milliseconds m_documentWait = kDocumentWait;
    std::optional<QString> m_categoryId;
    TicketFlights* m_flights;
    TicketBumpSignal* m_bumpSignal;
    /// A saved ticket is being opened.
    bool m_opening = false;
    SaleCatalog* m_catalog;
    QWidget* m_divider;
    TicketPanel* m_panel;
    TicketSummaryArea* m_summary;
    TicketBump* m_summaryBump;
    QPointer<AdaptiveSheet> m_sheet;
    QPointer<TicketPanel> m_sheetPanel;
};

} // namespace tepali
