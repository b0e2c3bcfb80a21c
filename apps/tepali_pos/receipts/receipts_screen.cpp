#include "apps/tepali_pos/receipts/receipts_screen.h"

#include <utility>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/inbox/delivery_charges.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/pos_error.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/common/format/search_text.h"
#include "apps/tepali_pos/common/format/time_format.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/common/checkout_parts.h"
#include "apps/tepali_pos/common/destination_page.h"
#include "apps/tepali_pos/common/raised_card.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_fonts.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

namespace {

QLabel* wrappedLabel(const QString& value, int pixelSize, QFont::Weight weight, QRgb color,
                     const QString& key = {}) {
    QLabel* label = checkoutLabel(value, pixelSize, weight, color);
    label->setWordWrap(true);
    label->setObjectName(key);
    return label;
}

QString cashLine(const std::optional<CashSession>& session) {
    if (!session) {
        return QStringLiteral("Aún no se abrió la caja en este equipo");
    }
    if (session->isOpen()) {
        return QStringLiteral("Caja abierta desde ") + formatShortDateTime(session->openedAt());
    }
    return QStringLiteral("Última caja: ") + formatShortDateTime(session->openedAt()) +
           QStringLiteral(" a ") + formatShortDateTime(session->closedAt().value_or(session->openedAt()));
}

/// "04/03 09:15": the day and month with two digits each, then the time.
QString dayAndTime(const QDateTime& time) {
    return formatShortDateTime(time);
}

QString groupHeader(const PreviousCashSales& previous) {
    QString header = QStringLiteral("Caja del ") + dayAndTime(previous.openedAt);
    if (previous.closedAt) {
        header += QStringLiteral(" · cerró ") + dayAndTime(*previous.closedAt);
    }
    return header;
}

/// The kind of the sale's document and how it stands, for the tile; none for a nota de venta.
std::optional<QString> documentOf(const ClosedSale& sale) {
    const SaleDocumentKind kind = sale.documentKind();
    if (kind == SaleDocumentKind::saleNote) {
        return std::nullopt;
    }
    const std::optional<ElectronicDocument> current = sale.currentDocument();
    if (!current) {
        return labelOf(kind) + QStringLiteral(" por emitir");
    }
    if (current->isRegistered() && !needsAction(current->status())) {
        return labelOf(kind) + u' ' + current->number().value_or(QString());
    }
    return labelOf(kind) + QStringLiteral(": ") + labelOf(current->status());
}

QWidget* emptyState(const QString& message, const QString& key) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 32, 0, 32);
    column->setSpacing(8);
    column->addWidget(new IconView(TepaliIcon::receipt, 40, QColor::fromRgba(TepaliColors::kMuted)), 0,
                      Qt::AlignHCenter);
    QLabel* label = wrappedLabel(message, 15, QFont::Medium, TepaliColors::kMuted, key);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    return box;
}

/// A choice chip that runs its call on every tap, also when it is already selected.
QPushButton* chip(const QString& label, const QString& key, bool selected) {
    auto* button = new QPushButton(label);
    button->setObjectName(key);
    button->setAutoDefault(false);
    button->setCheckable(true);
    button->setChecked(selected);
    setButtonVariant(button, ButtonVariant::chip);
    return button;
}

/// The thin indented line between two tiles.
class TileDivider : public QWidget {
public:
    TileDivider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect().adjusted(16, 0, 0, 0), QColor::fromRgba(TepaliColors::kHairline));
    }
};

/// One sale in a list: number and order, then time, place, methods, document and void.
class ReceiptTile : public QAbstractButton {
public:
    ReceiptTile(const ClosedSale& sale, const PosData& model, bool withDates) {
        setObjectName(QStringLiteral("recibo-") + sale.receipt().number().format());
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        const bool voided = sale.receipt().status() == ReceiptStatus::voided;
        QString title = sale.receipt().number().format();
        if (sale.ticket().orderNumber()) {
            title += QStringLiteral(" · Pedido ") + *sale.ticket().orderNumber();
        }
        QStringList subtitle{withDates ? formatShortDateTime(sale.receipt().createdAt())
                                       : formatTime(sale.receipt().createdAt()),
                             receiptPlace(sale, model)};
        if (!sale.payments().isEmpty()) {
            subtitle.append(receiptMethods(sale));
        }
        if (const std::optional<QString> document = documentOf(sale)) {
            subtitle.append(*document);
        }
        if (voided) {
            subtitle.append(QStringLiteral("ANULADO"));
        }
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(12);
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        column->addWidget(
            wrappedLabel(title, 15, QFont::ExtraBold, TepaliColors::kInk, QStringLiteral("titulo-recibo")));
        column->addWidget(wrappedLabel(
            subtitle.join(QStringLiteral(" · ")), 13, voided ? QFont::Bold : QFont::Medium,
            voided ? TepaliColors::kDanger : TepaliColors::kMuted, QStringLiteral("detalle-recibo")));
        row->addLayout(column, 1);
        QLabel* total =
            wrappedLabel(sale.receipt().total().format(), 17, QFont::ExtraBold,
                         voided ? TepaliColors::kMuted : TepaliColors::kInk, QStringLiteral("total-recibo"));
        if (voided) {
            QFont struck = total->font();
            struck.setStrikeOut(true);
            total->setFont(struck);
        }
        total->setWordWrap(false);
        row->addWidget(total);
        for (QLabel* label : findChildren<QLabel*>()) {
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (underMouse() || isDown()) {
            QPainter(this).fillRect(rect(), QColor::fromRgba(TepaliColors::kPage));
        }
    }
};

} // namespace

QString receiptPlace(const ClosedSale& sale, const PosData& data) {
    if (sale.ticket().tableIds().isEmpty()) {
        return labelOf(sale.ticket().mode());
    }
    return data.tickets().tablesLabel(sale.ticket().tableIds());
}

QString receiptMethods(const ClosedSale& sale) {
    QStringList names;
    for (const Payment& payment : sale.payments()) {
        if (!names.contains(payment.method().name())) {
            names.append(payment.method().name());
        }
    }
    return names.join(QStringLiteral(" + "));
}

QString receiptSearchText(const ClosedSale& sale, const PosData& data) {
    QStringList parts{sale.receipt().number().format()};
    if (sale.ticket().orderNumber()) {
        parts.append(*sale.ticket().orderNumber());
    }
    if (const std::optional<ElectronicDocument> current = sale.currentDocument();
        current && current->number()) {
        parts.append(*current->number());
    }
    parts << sale.receipt().total().format() << receiptPlace(sale, data) << receiptMethods(sale);
    return plainSearchText(parts.join(u' '));
}

ReceiptsScreen::ReceiptsScreen(PosData& model, PosWorker worker, QWidget* parent)
    : QWidget(parent)
    , m_data(model)
    , m_worker(std::move(worker))
    , m_search(new QLineEdit)
    , m_scroll(new QScrollArea)
    , m_column(nullptr) {
    setObjectName(QStringLiteral("pagina-receipts"));
    // The search field outlives the views, so its text survives switching between them.
    m_search->setParent(this);
    m_search->hide();
    m_search->setObjectName(QStringLiteral("buscar-recibo"));
    m_search->setPlaceholderText(QStringLiteral("Buscar recibo, pedido o monto"));
    addSearchActions(m_search);
    connect(m_search, &QLineEdit::textChanged, this, &ReceiptsScreen::applySearch);

    m_column = destinationColumn(this, m_scroll, QStringLiteral("contenido-recibos"), 16);
    QLabel* title =
        checkoutLabel(QStringLiteral("Recibos"), 24, QFont::ExtraBold, TepaliColors::kBrandPurple);
    QFont display = title->font();
    display.setFamily(TepaliFonts::displayFamily());
    title->setFont(display);
    title->setObjectName(QStringLiteral("titulo-destino"));
    m_column->addWidget(title);
    m_column->addStretch(1);
    rebuild();
    connect(&m_data, &PosData::backendChanged, this, &ReceiptsScreen::rebuild);
    connect(&m_data.cash(), &PosCash::changed, this, &ReceiptsScreen::rebuild);
    connect(&m_data.inbox(), &OrderInbox::changed, this, &ReceiptsScreen::rebuild);
    connect(&m_data.printers(), &PosPrinters::changed, this, &ReceiptsScreen::rebuild);
    connect(&m_data.tickets(), &PosTickets::changed, this, &ReceiptsScreen::rebuild);
}

bool ReceiptsScreen::_canView() const {
    return m_worker.can(Permission::paymentsRegister) || m_worker.can(Permission::cashView) ||
           m_worker.can(Permission::reportsView);
}

bool ReceiptsScreen::stillShown() const {
    return isVisible();
}

void ReceiptsScreen::rebuild() {
    const int scrolled = m_scroll->verticalScrollBar()->value();
    const bool searchFocused = m_search->hasFocus();
    m_groups.clear();
    m_searchable = false;
    if (m_body) {
        // The search field stays with the screen; only the view around it goes.
        m_search->hide();
        m_search->setParent(this);
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = body();
    m_column->insertWidget(1, m_body);
    if (searchFocused && m_search->isVisible()) {
        m_search->setFocus();
    }
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

QWidget* ReceiptsScreen::body() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(wrappedLabel(cashLine(m_data.cash().cashSession()), 14, QFont::Medium,
                                   TepaliColors::kMuted, QStringLiteral("linea-caja")));
    if (!_canView()) {
        column->addWidget(wrappedLabel(QStringLiteral("Tu rol no tiene acceso a los recibos."), 15,
                                       QFont::Medium, TepaliColors::kInk,
                                       QStringLiteral("sin-acceso-recibos")));
        return body;
    }
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    QPushButton* current =
        chip(QStringLiteral("Esta caja"), QStringLiteral("recibos-esta-caja"), !m_previousShown);
    connect(current, &QPushButton::clicked, this, [this] { _showPrevious(false); });
    QPushButton* previous =
        chip(QStringLiteral("Cajas anteriores"), QStringLiteral("recibos-cajas-anteriores"), m_previousShown);
    connect(previous, &QPushButton::clicked, this, [this] { _showPrevious(true); });
    chips->addWidget(current);
    chips->addWidget(previous);
    chips->addStretch(1);
    column->addLayout(chips);
    if (m_previousShown) {
        column->addWidget(previousSection());
    } else if (m_data.cash().sales().isEmpty()) {
        column->addWidget(
            emptyState(QStringLiteral("Todavía no hay recibos en esta caja"), QStringLiteral("sin-recibos")));
    } else {
        column->addWidget(receiptList(m_data.cash().sales(), false, nullptr));
    }
    return body;
}

QWidget* ReceiptsScreen::previousSection() {
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_search);
    m_search->show();
    const std::optional<CashSession>& session = m_data.cash().cashSession();
    column->addWidget(wrappedLabel(
        session && session->isOpen()
            ? QStringLiteral(
                  "Ventas de los últimos 30 días guardadas en este equipo. Al anular una, el dinero sale "
                  "de la caja abierta y la caja de la venta no cambia.")
            : QStringLiteral("Abre la caja para devolver el dinero de una venta de una caja anterior."),
        13, QFont::Medium, TepaliColors::kMuted, QStringLiteral("nota-cajas-anteriores")));
    if (m_loading && !m_data.cash().previousSalesLoaded()) {
        auto* progress = new QProgressBar;
        progress->setObjectName(QStringLiteral("cargando-recibos"));
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        column->addWidget(progress);
        return section;
    }
    if (m_loadFailure) {
        column->addWidget(wrappedLabel(*m_loadFailure, 14, QFont::Bold, TepaliColors::kDanger,
                                       QStringLiteral("error-recibos")));
        return section;
    }
    for (const PreviousCashSales& previous : m_data.cash().previousCashSales()) {
        if (previous.sales.isEmpty()) {
            continue;
        }
        SearchGroup group;
        group.header = wrappedLabel(groupHeader(previous), 15, QFont::ExtraBold, TepaliColors::kInk,
                                    QStringLiteral("caja-recibos-") + previous.sessionId);
        column->addWidget(group.header);
        group.card = receiptList(previous.sales, true, &group.rows);
        column->addWidget(group.card);
        column->addSpacing(8);
        m_groups.append(group);
    }
    m_noMatch = emptyState(QString(), QStringLiteral("sin-recibos"));
    column->addWidget(m_noMatch);
    m_searchable = true;
    applySearch();
    return section;
}

QWidget* ReceiptsScreen::receiptList(const QList<ClosedSale>& sales, bool withDates, QList<SearchRow>* rows) {
    auto* card = new RaisedCard;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    for (qsizetype i = 0; i < sales.size(); ++i) {
        QWidget* divider = nullptr;
        if (i > 0) {
            divider = new TileDivider;
            column->addWidget(divider);
        }
        auto* tile = new ReceiptTile(sales[i], m_data, withDates);
        connect(tile, &QAbstractButton::clicked, this, [this, sale = sales[i]] { _openDetail(sale); });
        column->addWidget(tile);
        if (rows) {
            rows->append({divider, tile, receiptSearchText(sales[i], m_data)});
        }
    }
    return card;
}

void ReceiptsScreen::applySearch() {
    if (!m_searchable) {
        return;
    }
    const QString query = plainSearchText(m_search->text().trimmed());
    bool any = false;
    for (const SearchGroup& group : m_groups) {
        bool shown = false;
        for (const SearchRow& row : group.rows) {
            const bool matches = query.isEmpty() || row.text.contains(query);
            row.tile->setVisible(matches);
            if (row.divider) {
                row.divider->setVisible(matches && shown);
            }
            shown = shown || matches;
        }
        group.header->setVisible(shown);
        group.card->setVisible(shown);
        any = any || shown;
    }
    m_noMatch->findChild<QLabel*>()->setText(
        query.isEmpty() ? QStringLiteral("No hay ventas de cajas anteriores guardadas en este equipo")
                        : QStringLiteral("Ningún recibo coincide con la búsqueda"));
    m_noMatch->setVisible(!any);
}

QCoro::Task<> ReceiptsScreen::_showPrevious(bool show) {
    m_previousShown = show;
    m_loadFailure.reset();
    if (!show) {
        rebuild();
        co_return;
    }
    m_loading = true;
    rebuild();
    const QPointer<ReceiptsScreen> alive(this);
    std::exception_ptr failure;
    try {
        auto loading = m_data.cash().loadPreviousSales();
        co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive) {
        co_return;
    }
    if (failure) {
        m_loadFailure = describePosError(failure);
    }
    m_loading = false;
    rebuild();
}

ClosedSale ReceiptsScreen::_current(const ClosedSale& sale) const {
    return m_data.cash().saleOf(sale.receipt().id()).value_or(sale);
}

ReceiptOffer ReceiptsScreen::offerFor(const ClosedSale& sale) const {
    const bool electronic = sale.isElectronic();
    const bool voided = sale.receipt().status() == ReceiptStatus::voided;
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

QCoro::Task<> ReceiptsScreen::_openDetail(ClosedSale sale) {
    const QPointer<ReceiptsScreen> alive(this);
    std::function<QWidget*(AdaptiveSheet*)> builder = [this, sale](AdaptiveSheet* sheet) -> QWidget* {
        // The detail asks this screen what it offers: it closes when the screen goes.
        connect(this, &QObject::destroyed, sheet, &QDialog::reject);
        auto* detail = new ReceiptDetail(
            m_data, sale, [this](const ClosedSale& fresh) { return offerFor(fresh); }, sheet);
        // The detail takes nine tenths of the window's height, the most a sheet is given.
        detail->setMinimumHeight(window()->height() * 9 / 10);
        return detail;
    };
    AdaptiveSheetOptions options;
    options.maxWidth = 560;
    options.sheetColor = QColor::fromRgba(TepaliColors::kSurface);
    auto showing = showAdaptiveSheet<int>(this, builder, options);
    const std::optional<int> chosen = co_await std::move(showing);
    if (!chosen || !alive || !stillShown()) {
        co_return;
    }
    const ClosedSale fresh = _current(sale);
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
