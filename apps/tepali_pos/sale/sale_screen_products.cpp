// The sale screen's road from a product tap to new lines, the editing of pending lines, the service
// mode and the opening of tables.

#include "apps/tepali_pos/sale/sale_screen.h"

#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/tickets/pos_ticket_locks.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/cash/cash_flows.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "apps/tepali_pos/sale/ticket/fly_to_ticket.h"
#include "apps/tepali_pos/sale/options/modifier_sheet.h"
#include "apps/tepali_pos/sale/tables/table_tickets_dialog.h"
#include "apps/tepali_pos/sale/parts/ticket_holder.h"
#include "apps/tepali_pos/sale/sale_dialogs.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/base/ids.h"
#include "tepali_core/events/stock.h"
#include "tepali_ui/theme/pos_style.h"

namespace tepali {

std::optional<QString> SaleScreen::photoOf(const Product& product) const {
    return m_data.photoUrl(product);
}

std::optional<Product> SaleScreen::_productOf(const QString& productId) const {
    for (const Product& product : m_data.products()) {
        if (product.id() == productId) {
            return product;
        }
    }
    return std::nullopt;
}

std::optional<TicketItem> SaleScreen::_itemOf(const QString& lineId) const {
    for (const TicketItem& item : ticket().items()) {
        if (item.id() == lineId) {
            return item;
        }
    }
    return std::nullopt;
}

QCoro::Task<> SaleScreen::_onProductTap(Product product, std::optional<QRect> from) {
    const QPointer<SaleScreen> alive(this);
    auto asking = canEditNow();
    const bool mayEdit = co_await std::move(asking);
    if (!alive || !mayEdit) {
        co_return;
    }
    if (!m_worker.can(Permission::ordersCreate)) {
        showMessage(QStringLiteral("Tu rol no permite tomar pedidos"));
        co_return;
    }
    if (!product.isSellable()) {
        showMessage(product.name() + QStringLiteral(" está agotado o inactivo"));
        co_return;
    }
    auto cash = ensureCashOpen(this, m_data, m_worker);
    const bool cashOpen = co_await std::move(cash);
    if (!alive || !cashOpen) {
        co_return;
    }
    if (const std::optional<QString> problem = StockRules::check(product, ticket().items())) {
        showMessage(*problem);
        co_return;
    }
    std::optional<Money> openPrice;
    if (product.openPrice()) {
        auto asked = askOpenPrice(this, product);
        openPrice = co_await std::move(asked);
        if (!alive || !openPrice) {
            co_return;
        }
    }
    const QString lineId = newUuidV7();
    std::optional<QList<TicketItem>> lines;
    if (product.hasModifiers()) {
        ModifierSheetInput input{
            .product = product,
            .lineId = lineId,
            .newId = [data = QPointer<PosData>(&m_data)] { return data ? data->newId() : newUuidV7(); },
            .editing = std::nullopt,
            .workerId = m_worker.id(),
            .openPrice = openPrice,
            .ticketItems = ticket().items(),
            .photo = photoOf(product),
        };
        auto sheet = showModifierSheet(this, std::move(input));
        lines = co_await std::move(sheet);
        if (!alive) {
            co_return;
        }
    } else {
        try {
            lines = QList<TicketItem>{TicketItem::fromProduct(product, lineId, m_worker.id(), openPrice)};
        } catch (const TepaliError& error) {
            showMessage(error.message());
            co_return;
        }
    }
    if (!lines || lines->isEmpty()) {
        co_return;
    }
    try {
        Ticket next = ticket();
        for (const TicketItem& line : *lines) {
            next = next.addItem(line);
        }
        setTicket(next);
    } catch (const TepaliError& error) {
        showMessage(error.message());
        co_return;
    }
    if (from) {
        _flyToTicket(*from, product);
    }
}

void SaleScreen::_flyToTicket(QRect from, const Product& product) {
    // Reduced motion stops the flight; Qt Widgets offers no query for accessible navigation.
    if (PosStyle::motion().count() == 0) {
        return;
    }
    const QPointer<TicketBumpSignal> signal(m_bumpSignal);
    const QPointer<SaleScreen> alive(this);
    m_flights->launch(
        this, from, photoOf(product),
        [signal] {
            if (signal) {
                signal->bump();
            }
        },
        [alive]() -> std::optional<QRect> {
            if (!alive) {
                return std::nullopt;
            }
            const QString key = alive->wide() ? kPanelTarget : kBarTarget;
            return globalRectOf(alive->findChild<QWidget*>(key));
        });
}

void SaleScreen::_onQuantityChanged(const QString& lineId, int quantity) {
    if (blockedByReadOnly()) {
        refresh();
        return;
    }
    m_data.locks().touchTicket();
    if (const std::optional<QString> problem = _stockLimit(lineId, quantity)) {
        showMessage(*problem);
        refresh();
        return;
    }
    try {
        setTicket(ticket().changeQuantity(lineId, quantity));
    } catch (const TepaliError& error) {
        showMessage(error.message());
        refresh();
    }
}

std::optional<QString> SaleScreen::_stockLimit(const QString& lineId, int quantity) const {
    const std::optional<TicketItem> item = _itemOf(lineId);
    if (!item || item->quantity() >= quantity) {
        return std::nullopt;
    }
    const std::optional<Product> product = _productOf(item->productId());
    if (!product) {
        return std::nullopt;
    }
    QStringList optionIds;
    for (const SelectedOption& option : item->selections()) {
        optionIds.append(option.optionId());
    }
    return StockRules::check(*product, ticket().items(), lineId, optionIds, quantity);
}

QCoro::Task<> SaleScreen::_editItem(TicketItem item) {
    if (m_busy || blockedByReadOnly()) {
        co_return;
    }
    if (!m_worker.can(Permission::ordersCreate)) {
        showMessage(QStringLiteral("Tu rol no permite tomar pedidos"));
        co_return;
    }
    const std::optional<Product> product = _productOf(item.productId());
    if (!product) {
        showMessage(item.name() + QStringLiteral(" ya no está en la carta: cambia la cantidad con − y +"));
        co_return;
    }
    const QPointer<SaleScreen> alive(this);
    const QString ticketId = ticket().id();
    m_data.locks().touchTicket();
    ModifierSheetInput input{
        .product = *product,
        .lineId = item.id(),
        .newId = [data = QPointer<PosData>(&m_data)] { return data ? data->newId() : newUuidV7(); },
        .editing = item,
        .workerId = item.addedBy().value_or(m_worker.id()),
        .openPrice = product->openPrice() ? std::optional(item.unitPrice()) : std::nullopt,
        .ticketItems = ticket().items(),
        .photo = photoOf(*product),
    };
    auto sheet = showModifierSheet(this, std::move(input));
    const std::optional<QList<TicketItem>> lines = co_await std::move(sheet);
    if (!alive || !lines || blockedByReadOnly()) {
        co_return;
    }
    const std::optional<TicketItem> now = ticket().id() == ticketId ? _itemOf(item.id()) : std::nullopt;
    if (!now) {
        showMessage(item.name() + QStringLiteral(" ya no está en el ticket: no se guardaron los cambios"));
        co_return;
    }
    if (now->status() != ItemStatus::pending) {
        showMessage(item.name() + QStringLiteral(" ya se envió a cocina: no se guardaron los cambios"));
        co_return;
    }
    m_data.locks().touchTicket();
    try {
        setTicket(lines->isEmpty() ? ticket().removePendingItem(item.id())
                                   : replacePending(ticket(), item.id(), *lines));
    } catch (const TepaliError& error) {
        showMessage(error.message());
    }
}

Ticket SaleScreen::replacePending(const Ticket& ticket, const QString& lineId,
                                  const QList<TicketItem>& lines) {
    QList<TicketItem> after;
    bool found = false;
    for (const TicketItem& item : ticket.items()) {
        if (item.id() == lineId) {
            found = true;
        } else if (found && item.status() == ItemStatus::pending) {
            after.append(item);
        }
    }
    Ticket next = ticket.removePendingItem(lineId);
    for (const TicketItem& item : after) {
        next = next.removePendingItem(item.id());
    }
    for (const TicketItem& item : lines) {
        next = next.addItem(item);
    }
    for (const TicketItem& item : after) {
        next = next.addItem(item);
    }
    return next;
}

void SaleScreen::_onModeChanged(ServiceMode mode) {
    if (blockedByReadOnly()) {
        refresh();
        return;
    }
    m_data.locks().touchTicket();
    try {
        setTicket(ticket().withMode(mode));
    } catch (const TepaliError& error) {
        showMessage(error.message());
        refresh();
    }
}

QCoro::Task<> SaleScreen::_openTables() {
    const QPointer<SaleScreen> alive(this);
    auto sheet = openTablesSheet();
    const std::optional<QString> tableId = co_await std::move(sheet);
    if (!alive || !tableId) {
        co_return;
    }
    const QList<Ticket> there = m_data.tickets().openTicketsAt(*tableId);
    const Ticket current = ticket();
    const QString busyTicket = QStringLiteral("Guarda o vacía el ticket actual antes de abrir otra mesa");
    if (there.isEmpty()) {
        if (m_data.tickets().isSavedTicket(current.id())) {
            if (_hasUnsavedChanges(current)) {
                showMessage(busyTicket);
            } else {
                leaveTicket(ServiceMode::dineIn, {*tableId});
            }
            co_return;
        }
        try {
            setTicket(current.withMode(ServiceMode::dineIn).withTables({*tableId}));
        } catch (const TepaliError& error) {
            showMessage(error.message());
        }
        co_return;
    }
    std::optional<Ticket> chosen = there.first();
    if (there.size() > 1) {
        auto choosing = _chooseTicket(*tableId, there);
        chosen = co_await std::move(choosing);
        if (!alive || !chosen) {
            co_return;
        }
    }
    if (chosen->id() == ticket().id()) {
        co_return;
    }
    if (_hasUnsavedChanges(ticket())) {
        showMessage(busyTicket);
        co_return;
    }
    auto opening = _openSaved(*chosen);
    co_await std::move(opening);
}

Ticket SaleScreen::_latestOf(const Ticket& ticket) const {
    for (const Ticket& open : m_data.tickets().openTickets()) {
        if (open.id() == ticket.id()) {
            return open;
        }
    }
    return ticket;
}

QCoro::Task<> SaleScreen::_openSaved(Ticket saved) {
    if (m_busy) {
        co_return;
    }
    const QPointer<SaleScreen> alive(this);
    const QPointer<PosData> model(&m_data);
    auto taking = m_data.locks().takeTicket(saved, m_worker);
    m_busy = true;
    m_data.tickets().setReadOnlyReason(std::nullopt);
    m_opening = true;
    setTicket(_latestOf(saved));
    std::optional<TicketAccess> access;
    try {
        access = co_await std::move(taking);
    } catch (...) {
        access.reset();
    }
    if (!alive) {
        // Nobody edits the ticket any more: its lock goes back at once.
        if (model && access && access->granted) {
            model->locks().releaseTicket();
        }
        co_return;
    }
    m_opening = false;
    m_busy = false;
    refresh();
    if (!access) {
        co_return;
    }
    if (ticket().id() == saved.id()) {
        setReadOnly(access->granted ? std::nullopt : access->message);
        setTicket(_latestOf(saved));
        if (const std::optional<QString> text = access->message ? access->message : access->notice) {
            showMessage(*text);
        }
    } else if (access->granted) {
        m_data.locks().releaseTicket();
    }
}

QCoro::Task<std::optional<Ticket>> SaleScreen::_chooseTicket(QString tableId, QList<Ticket> tickets) {
    auto choosing = chooseTableTicket(this, m_data, std::move(tableId), std::move(tickets));
    const std::optional<Ticket> chosen = co_await std::move(choosing);
    co_return chosen;
}

} // namespace tepali
