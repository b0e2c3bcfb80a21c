#include "apps/tepali_pos/receipts/receipt_detail.h"

#include <utility>

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/common/format/time_format.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/common/checkout_parts.h"
#include "apps/tepali_pos/common/dialog_icons.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/receipts/receipt_row.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

/// One row of the detail: the label in grey, the value at the end.
struct Line {
    QString label;
    QString value;
    bool bold = false;
    std::optional<QRgb> color{};
};

QLabel* detailLabel(const QString& value, int pixelSize, QFont::Weight weight, QRgb color,
                    const QString& key = {}) {
    QLabel* label = checkoutLabel(value, pixelSize, weight, color);
    label->setWordWrap(true);
    label->setObjectName(key);
    return label;
}

void addLine(QVBoxLayout* column, const Line& line) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(detailLabel(line.label, line.bold ? 15 : 14, line.bold ? QFont::ExtraBold : QFont::Medium,
                               TepaliColors::kMuted),
                   0, Qt::AlignTop);
    QLabel* value = detailLabel(
        line.value, line.bold ? 18 : 15, QFont::ExtraBold, line.color.value_or(TepaliColors::kInk),
        QStringLiteral("valor-") + line.label.trimmed().toLower().replace(u' ', u'-'));
    value->setAlignment(Qt::AlignRight | Qt::AlignTop);
    row->addWidget(value, 1);
    column->addLayout(row);
}

void addDivider(QVBoxLayout* column) {
    auto* divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #E4E3EA;"));
    column->addWidget(divider);
}

QString lowerKindLabel(SaleDocumentKind kind) {
    return labelOf(kind).toLower();
}

QPushButton* detailActionButton(const QString& label, const QString& key, ButtonVariant variant,
                                const QIcon& icon) {
    auto* button = new QPushButton(label);
    button->setObjectName(key);
    button->setAutoDefault(false);
    button->setIcon(icon);
    setButtonVariant(button, variant);
    return button;
}

} // namespace

ReceiptDetail::ReceiptDetail(PosData& model, ClosedSale sale,
                             std::function<ReceiptOffer(const ClosedSale&)> offer, AdaptiveSheet* sheet,
                             QWidget* parent)
    : QWidget(parent)
    , m_data(model)
    , m_sale(std::move(sale))
    , m_offer(std::move(offer))
    , m_sheet(sheet) {
    setObjectName(QStringLiteral("detalle-de-recibo"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    rebuild();
    connect(&m_data, &PosData::backendChanged, this, &ReceiptDetail::rebuild);
    connect(&m_data.cash(), &PosCash::changed, this, &ReceiptDetail::rebuild);
    connect(&m_data.tickets(), &PosTickets::changed, this, &ReceiptDetail::rebuild);
}

void ReceiptDetail::rebuild() {
    m_sale = m_data.cash().saleOf(m_sale.receipt().id()).value_or(m_sale);
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content(m_sale));
    m_content = scroll;
    layout()->addWidget(scroll);
}

QWidget* ReceiptDetail::content(const ClosedSale& sale) {
    const Receipt& receipt = sale.receipt();
    const bool voided = receipt.status() == ReceiptStatus::voided;
    const SaleDocumentKind kind = sale.documentKind();
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 16, 20, 24);
    column->setSpacing(8);
    auto* heading = new QHBoxLayout;
    heading->addWidget(detailLabel(QStringLiteral("Recibo ") + receipt.number().format(), 22,
                                   QFont::ExtraBold, TepaliColors::kInk,
                                   QStringLiteral("titulo-detalle-recibo")),
                       1);
    heading->addWidget(new AdaptiveSheetClose);
    column->addLayout(heading);
    column->addWidget(detailLabel(labelOf(kind) + QStringLiteral(" · ") + m_data.businessName(), 14,
                                  QFont::Medium, TepaliColors::kMuted));
    column->addSpacing(8);

    const QString worker = m_data.workerName(receipt.workerId());
    addLine(column, {QStringLiteral("Fecha"), formatDateTime(receipt.createdAt())});
    addLine(column, {QStringLiteral("Cobró"), worker.isEmpty() ? QStringLiteral("Trabajador") : worker});
    if (const std::optional<PreviousCashSales> previous = m_data.cash().previousCashOf(sale)) {
        addLine(column, {QStringLiteral("Caja"),
                         QStringLiteral("Cerrada · abrió ") + formatShortDateTime(previous->openedAt)});
    }
    if (receipt.deviceId() && *receipt.deviceId() != m_data.deviceId()) {
        addLine(column, {QStringLiteral("Equipo"), m_data.deviceNameOf(receipt.deviceId())});
    }
    addLine(column, {QStringLiteral("Modalidad"), receiptPlace(sale, m_data)});
    if (sale.ticket().orderNumber()) {
        addLine(column, {QStringLiteral("Pedido"), *sale.ticket().orderNumber()});
    }
    if (voided) {
        addLine(column, {QStringLiteral("Estado"), QStringLiteral("Anulado"), false, TepaliColors::kDanger});
        if (receipt.voidReason()) {
            addLine(column, {QStringLiteral("Motivo"), *receipt.voidReason()});
        }
        if (receipt.voidedBy()) {
            QString authorised = m_data.workerName(*receipt.voidedBy());
            if (receipt.voidedAt()) {
                authorised += QStringLiteral(" · ") + formatShortDateTime(*receipt.voidedAt());
            }
            addLine(column, {QStringLiteral("Autorizó"), authorised});
        }
    }

    addDivider(column);
    for (const TicketItem& item : sale.ticket().activeItems()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        QLabel* quantity =
            detailLabel(QString::number(item.quantity()) + u'×', 14, QFont::ExtraBold, TepaliColors::kInk);
        quantity->setFixedWidth(34);
        row->addWidget(quantity, 0, Qt::AlignTop);
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        names->addWidget(detailLabel(item.name(), 14, QFont::Bold, TepaliColors::kInk));
        QStringList extras;
        for (const SelectedOption& option : item.selections()) {
            extras.append(option.optionName());
        }
        if (item.note()) {
            extras.append(QStringLiteral("Nota: ") + *item.note());
        }
        if (!extras.isEmpty()) {
            names->addWidget(
                detailLabel(extras.join(QStringLiteral(" · ")), 13, QFont::Medium, TepaliColors::kMuted));
        }
        row->addLayout(names, 1);
        QLabel* amount =
            detailLabel((item.unitTotal() * item.quantity()).format(), 14, QFont::Bold, TepaliColors::kInk);
        amount->setWordWrap(false);
        row->addWidget(amount, 0, Qt::AlignTop);
        column->addLayout(row);
    }

    addDivider(column);
    if (const std::optional<AppliedDiscount>& discount = receipt.discount()) {
        addLine(column, {QStringLiteral("Subtotal"), receipt.subtotal().format()});
        addLine(column,
                {discount->name() + QStringLiteral(" · ") + m_data.workerName(discount->authorizedBy()),
                 QStringLiteral("−") + discount->amount().format(), false, TepaliColors::kSuccess});
    }
    addLine(column, {QStringLiteral("Total"), receipt.total().format(), true});
    for (const Payment& payment : sale.payments()) {
        addLine(column, {payment.method().name(), payment.amount().format()});
        if (payment.received() && payment.method().isCash() && *payment.received() > payment.amount()) {
            addLine(column,
                    {QStringLiteral("  Recibido · vuelto"),
                     payment.received()->format() + QStringLiteral(" · ") + payment.change().format()});
        }
    }
    if (sale.change() > Money()) {
        addLine(column, {QStringLiteral("Vuelto entregado"), sale.change().format(), true});
    }
    if (!sale.refunds().isEmpty()) {
        addDivider(column);
        for (const Refund& refund : sale.refunds()) {
            addLine(column, {QStringLiteral("Devuelto en ") + refund.method().name(),
                             QStringLiteral("−") + refund.amount().format(), false, TepaliColors::kDanger});
        }
    }
    if (kind != SaleDocumentKind::saleNote) {
        addDivider(column);
        addDocumentLines(page, sale);
    }

    column->addSpacing(12);
    const ReceiptOffer offer = m_offer(sale);
    const auto choose = [this](QPushButton* button, ReceiptChoice choice) {
        connect(button, &QPushButton::clicked, this,
                [this, choice] { m_sheet->pop(QVariant::fromValue(static_cast<int>(choice))); });
        return button;
    };
    const QRgb brand = TepaliColors::kBrandPurple;
    if (offer.print) {
        column->addWidget(
            choose(detailActionButton(QStringLiteral("Imprimir ") + lowerKindLabel(kind),
                                      QStringLiteral("imprimir-comprobante"), ButtonVariant::filled,
                                      checkoutIcon(CheckoutIcon::print, 18, 0xFFFFFFFF)),
                   ReceiptChoice::print));
    }
    if (offer.send) {
        column->addWidget(choose(
            detailActionButton(QStringLiteral("Enviar ") + lowerKindLabel(kind) + QStringLiteral(" ahora"),
                               QStringLiteral("enviar-comprobante"), ButtonVariant::outlined,
                               anyIconOf(DialogIcon::arrowOut, 18, QColor::fromRgba(brand))),
            ReceiptChoice::send));
    }
    if (offer.issue) {
        column->addWidget(choose(
            detailActionButton(kind == SaleDocumentKind::saleNote ? QStringLiteral("Emitir boleta o factura")
                                                                  : QStringLiteral("Emitir de nuevo"),
                               QStringLiteral("emitir-comprobante"), ButtonVariant::outlined,
                               anyIconOf(TepaliIcon::receipt, 18, QColor::fromRgba(brand))),
            ReceiptChoice::issue));
    }
    if (offer.deliverySlip) {
        column->addWidget(
            choose(detailActionButton(QStringLiteral("Imprimir hoja del pedido"),
                                      QStringLiteral("imprimir-hoja-del-pedido"), ButtonVariant::outlined,
                                      checkoutIcon(CheckoutIcon::print, 18, brand)),
                   ReceiptChoice::deliverySlip));
    }
    if (offer.reprint) {
        column->addWidget(choose(
            detailActionButton(QStringLiteral("Reimprimir (copia)"), QStringLiteral("reimprimir-recibo"),
                               ButtonVariant::outlined, checkoutIcon(CheckoutIcon::print, 18, brand)),
            ReceiptChoice::reprint));
    }
    if (!voided && offer.voidIt) {
        QPushButton* voidButton = detailActionButton(
            QStringLiteral("Anular recibo"), QStringLiteral("anular-recibo"), ButtonVariant::outlined,
            anyIconOf(DialogIcon::block, 18, QColor::fromRgba(TepaliColors::kDanger)));
        voidButton->setStyleSheet(QStringLiteral("QPushButton { color: #B42318; border-color: #B42318; }"));
        column->addWidget(choose(voidButton, ReceiptChoice::voidIt));
    }
    if (!voided) {
        const std::optional<CashSession>& session = m_data.cash().cashSession();
        const bool open = session && session->isOpen();
        if (!offer.voidIt && !open) {
            column->addWidget(
                detailLabel(QStringLiteral("Abre la caja para devolver el dinero de esta venta."), 13,
                            QFont::Medium, TepaliColors::kMuted, QStringLiteral("nota-anular")));
        } else if (offer.voidIt && sale.sessionId() != session->id()) {
            column->addWidget(
                detailLabel(QStringLiteral("Es de una caja ya cerrada: al anular, el dinero sale de la caja "
                                           "abierta y esa caja no cambia."),
                            13, QFont::Medium, TepaliColors::kMuted, QStringLiteral("nota-anular")));
        }
    }
    if (kind == SaleDocumentKind::saleNote) {
        column->addSpacing(8);
        column->addWidget(
            detailLabel(QStringLiteral("Nota de venta: comprobante interno, no es boleta ni factura."), 13,
                        QFont::Medium, TepaliColors::kMuted));
    }
    column->addStretch(1);
    return page;
}

void ReceiptDetail::addDocumentLines(QWidget* into, const ClosedSale& sale) {
    auto* column = static_cast<QVBoxLayout*>(into->layout());
    const SaleDocumentKind kind = sale.documentKind();
    const std::optional<ElectronicDocument> current = sale.currentDocument();
    if (!current) {
        addLine(column, {labelOf(kind), QStringLiteral("Por emitir")});
        if (const std::optional<CustomerSnapshot>& customer = sale.receipt().customer()) {
            addLine(column, {QStringLiteral("Cliente"),
                             customer->name() + QStringLiteral(" · ") + customer->documentLabel()});
        }
        column->addWidget(detailLabel(
            QStringLiteral("Se envía a SUNAT cuando la venta llega al servidor (necesita internet)."), 13,
            QFont::Medium, TepaliColors::kMuted));
        return;
    }
    const bool alarming = needsAction(current->status());
    addLine(column, {labelOf(kind), current->number().value_or(QStringLiteral("Sin número"))});
    addLine(column, {QStringLiteral("Estado"), labelOf(current->status()), false,
                     alarming ? std::optional<QRgb>(TepaliColors::kDanger) : std::nullopt});
    const std::optional<CustomerSnapshot> customer =
        current->customer() ? current->customer() : sale.receipt().customer();
    if (customer) {
        addLine(column, {QStringLiteral("Cliente"),
                         customer->name() + QStringLiteral(" · ") + customer->documentLabel()});
    }
    if (current->message()) {
        column->addWidget(detailLabel(*current->message(), 13, QFont::DemiBold,
                                      alarming ? TepaliColors::kDanger : TepaliColors::kMuted,
                                      QStringLiteral("mensaje-comprobante")));
    }
    if (const std::optional<QString> voidLabel = current->voidLabel()) {
        addLine(column, {QStringLiteral("Anulación"), *voidLabel});
    }
    if (const std::optional<ElectronicDocument> note = sale.creditNoteFor(*current)) {
        QStringList parts;
        if (note->number()) {
            parts.append(*note->number());
        }
        parts.append(labelOf(note->status()));
        addLine(column, {QStringLiteral("Nota de crédito"), parts.join(QStringLiteral(" · "))});
    }
}

} // namespace tepali
