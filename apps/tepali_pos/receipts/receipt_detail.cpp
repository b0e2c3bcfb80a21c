#include "apps/tepali_pos/receipts/receipt_detail.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/common/checkout_parts.h"
#include "apps/tepali_pos/common/dialog_icons.h"
#include "apps/tepali_pos/common/format/time_format.h"
#include "apps/tepali_pos/receipts/receipt_detail_rows.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

QLabel* detailLabel(const QString& value, int pixelSize, QFont::Weight weight, QRgb color,
                    const QString& key = {}) {
    QLabel* label = checkoutLabel(value, pixelSize, weight, color);
    label->setWordWrap(true);
    label->setObjectName(key);
    return label;
}

QWidget* divider() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E4E3EA;"));
    return line;
}

QString lowerKindLabel(SaleDocumentKind kind) {
    return labelOf(kind).toLower();
}

QPushButton* detailActionButton(const QString& key, ButtonVariant variant, const QIcon& icon) {
    auto* button = new QPushButton;
    button->setObjectName(key);
    button->setAutoDefault(false);
    button->setIcon(icon);
    setButtonVariant(button, variant);
    return button;
}

/// Date, cashier, cash, device, place, order and void of the sale.
QList<ReceiptEntry> factLines(const ReceiptFacts& facts) {
    const Receipt& receipt = facts.sale.receipt();
    QList<ReceiptEntry> lines{
        ReceiptLine{QStringLiteral("Fecha"), formatDateTime(receipt.createdAt())},
        ReceiptLine{QStringLiteral("Cobró"),
                    facts.cashier.isEmpty() ? QStringLiteral("Trabajador") : facts.cashier},
    };
    if (facts.earlierCashOpenedAt) {
        lines.append(
            ReceiptLine{QStringLiteral("Caja"), QStringLiteral("Cerrada · abrió ") +
                                                    formatShortDateTime(*facts.earlierCashOpenedAt)});
    }
    if (facts.otherDevice) {
        lines.append(ReceiptLine{QStringLiteral("Equipo"), *facts.otherDevice});
    }
    lines.append(ReceiptLine{QStringLiteral("Modalidad"), facts.place});
    if (facts.sale.ticket().orderNumber()) {
        lines.append(ReceiptLine{QStringLiteral("Pedido"), *facts.sale.ticket().orderNumber()});
    }
    if (receipt.status() == ReceiptStatus::voided) {
        lines.append(
            ReceiptLine{QStringLiteral("Estado"), QStringLiteral("Anulado"), false, TepaliColors::kDanger});
        if (receipt.voidReason()) {
            lines.append(ReceiptLine{QStringLiteral("Motivo"), *receipt.voidReason()});
        }
        if (receipt.voidedBy()) {
            QString authorised = facts.voidedBy;
            if (receipt.voidedAt()) {
                authorised += QStringLiteral(" · ") + formatShortDateTime(*receipt.voidedAt());
            }
            lines.append(ReceiptLine{QStringLiteral("Autorizó"), authorised});
        }
    }
    return lines;
}

/// Discount, total, payments and change.
QList<ReceiptEntry> totalLines(const ReceiptFacts& facts) {
    const ClosedSale& sale = facts.sale;
    const Receipt& receipt = sale.receipt();
    QList<ReceiptEntry> lines;
    if (const std::optional<AppliedDiscount>& discount = receipt.discount()) {
        lines.append(ReceiptLine{QStringLiteral("Subtotal"), receipt.subtotal().format()});
        lines.append(ReceiptLine{discount->name() + QStringLiteral(" · ") + facts.discountAuthorisedBy,
                                 QStringLiteral("−") + discount->amount().format(), false,
                                 TepaliColors::kSuccess});
    }
    lines.append(ReceiptLine{QStringLiteral("Total"), receipt.total().format(), true});
    for (const Payment& payment : sale.payments()) {
        lines.append(ReceiptLine{payment.method().name(), payment.amount().format()});
        if (payment.received() && payment.method().isCash() && *payment.received() > payment.amount()) {
            lines.append(ReceiptLine{QStringLiteral("  Recibido · vuelto"), payment.received()->format() +
                                                                                QStringLiteral(" · ") +
                                                                                payment.change().format()});
        }
    }
    if (sale.change() > Money()) {
        lines.append(ReceiptLine{QStringLiteral("Vuelto entregado"), sale.change().format(), true});
    }
    return lines;
}

QList<ReceiptEntry> refundLines(const ClosedSale& sale) {
    QList<ReceiptEntry> lines;
    for (const Refund& refund : sale.refunds()) {
        lines.append(ReceiptLine{QStringLiteral("Devuelto en ") + refund.method().name(),
                                 QStringLiteral("−") + refund.amount().format(), false,
                                 TepaliColors::kDanger});
    }
    return lines;
}

ReceiptLine customerLine(const CustomerSnapshot& customer) {
    return {QStringLiteral("Cliente"), customer.name() + QStringLiteral(" · ") + customer.documentLabel()};
}

/// The electronic document: its kind, number, state, customer, message, void and credit note.
QList<ReceiptEntry> documentLines(const ClosedSale& sale) {
    const SaleDocumentKind kind = sale.documentKind();
    const std::optional<ElectronicDocument> current = sale.currentDocument();
    QList<ReceiptEntry> lines;
    if (!current) {
        lines.append(ReceiptLine{labelOf(kind), QStringLiteral("Por emitir")});
        if (const std::optional<CustomerSnapshot>& customer = sale.receipt().customer()) {
            lines.append(customerLine(*customer));
        }
        lines.append(ReceiptNote{
            QStringLiteral("Se envía a SUNAT cuando la venta llega al servidor (necesita internet)."),
            QFont::Medium, TepaliColors::kMuted});
        return lines;
    }
    const bool alarming = needsAction(current->status());
    lines.append(ReceiptLine{labelOf(kind), current->number().value_or(QStringLiteral("Sin número"))});
    lines.append(ReceiptLine{QStringLiteral("Estado"), labelOf(current->status()), false,
                             alarming ? std::optional<QRgb>(TepaliColors::kDanger) : std::nullopt});
    const std::optional<CustomerSnapshot> customer =
        current->customer() ? current->customer() : sale.receipt().customer();
    if (customer) {
        lines.append(customerLine(*customer));
    }
    if (current->message()) {
        lines.append(ReceiptNote{*current->message(), QFont::DemiBold,
                                 alarming ? TepaliColors::kDanger : TepaliColors::kMuted,
                                 QStringLiteral("mensaje-comprobante")});
    }
    if (const std::optional<QString> voidLabel = current->voidLabel()) {
        lines.append(ReceiptLine{QStringLiteral("Anulación"), *voidLabel});
    }
    if (const std::optional<ElectronicDocument> note = sale.creditNoteFor(*current)) {
        QStringList parts;
        if (note->number()) {
            parts.append(*note->number());
        }
        parts.append(labelOf(note->status()));
        lines.append(ReceiptLine{QStringLiteral("Nota de crédito"), parts.join(QStringLiteral(" · "))});
    }
    return lines;
}

} // namespace

ReceiptDetail::ReceiptDetail(const ReceiptFacts& facts, QWidget* parent)
    : QWidget(parent)
    , m_facts(facts)
    , m_title(detailLabel(QString(), 22, QFont::ExtraBold, TepaliColors::kInk,
                          QStringLiteral("titulo-detalle-recibo")))
    , m_kind(detailLabel(QString(), 14, QFont::Medium, TepaliColors::kMuted))
    , m_lines(new ReceiptLines)
    , m_items(new ReceiptItems)
    , m_totals(new ReceiptLines)
    , m_refundsDivider(divider())
    , m_refunds(new ReceiptLines)
    , m_documentDivider(divider())
    , m_document(new ReceiptLines)
    , m_voidNote(
          detailLabel(QString(), 13, QFont::Medium, TepaliColors::kMuted, QStringLiteral("nota-anular")))
    , m_saleNote(new QWidget) {
    setObjectName(QStringLiteral("detalle-de-recibo"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 16, 20, 24);
    column->setSpacing(8);
    auto* heading = new QHBoxLayout;
    heading->addWidget(m_title, 1);
    heading->addWidget(new AdaptiveSheetClose);
    column->addLayout(heading);
    column->addWidget(m_kind);
    column->addSpacing(8);
    column->addWidget(m_lines);
    column->addWidget(divider());
    column->addWidget(m_items);
    column->addWidget(divider());
    column->addWidget(m_totals);
    column->addWidget(m_refundsDivider);
    column->addWidget(m_refunds);
    column->addWidget(m_documentDivider);
    column->addWidget(m_document);
    column->addSpacing(12);

    const QRgb brand = TepaliColors::kBrandPurple;
    m_print = detailActionButton(QStringLiteral("imprimir-comprobante"), ButtonVariant::filled,
                                 checkoutIcon(CheckoutIcon::print, 18, 0xFFFFFFFF));
    m_send = detailActionButton(QStringLiteral("enviar-comprobante"), ButtonVariant::outlined,
                                anyIconOf(DialogIcon::arrowOut, 18, QColor::fromRgba(brand)));
    m_issue = detailActionButton(QStringLiteral("emitir-comprobante"), ButtonVariant::outlined,
                                 anyIconOf(TepaliIcon::receipt, 18, QColor::fromRgba(brand)));
    m_deliverySlip = detailActionButton(QStringLiteral("imprimir-hoja-del-pedido"), ButtonVariant::outlined,
                                        checkoutIcon(CheckoutIcon::print, 18, brand));
    m_deliverySlip->setText(QStringLiteral("Imprimir hoja del pedido"));
    m_reprint = detailActionButton(QStringLiteral("reimprimir-recibo"), ButtonVariant::outlined,
                                   checkoutIcon(CheckoutIcon::print, 18, brand));
    m_reprint->setText(QStringLiteral("Reimprimir (copia)"));
    m_void = detailActionButton(QStringLiteral("anular-recibo"), ButtonVariant::outlined,
                                anyIconOf(DialogIcon::block, 18, QColor::fromRgba(TepaliColors::kDanger)));
    m_void->setText(QStringLiteral("Anular recibo"));
    m_void->setStyleSheet(QStringLiteral("QPushButton { color: #B42318; border-color: #B42318; }"));
    const std::pair<QPushButton*, ReceiptChoice> actions[] = {
        {m_print, ReceiptChoice::print},     {m_send, ReceiptChoice::send},
        {m_issue, ReceiptChoice::issue},     {m_deliverySlip, ReceiptChoice::deliverySlip},
        {m_reprint, ReceiptChoice::reprint}, {m_void, ReceiptChoice::voidIt},
    };
    for (const auto& [button, choice] : actions) {
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, choice] { Q_EMIT chosen(choice); });
        column->addWidget(button);
    }
    m_voidNote->hide();
    column->addWidget(m_voidNote);
    // The sale note's line stands 8 pixels further down than the rows above it.
    auto* saleNoteColumn = new QVBoxLayout(m_saleNote);
    saleNoteColumn->setContentsMargins(0, 8, 0, 0);
    saleNoteColumn->addWidget(
        detailLabel(QStringLiteral("Nota de venta: comprobante interno, no es boleta ni factura."), 13,
                    QFont::Medium, TepaliColors::kMuted));
    m_saleNote->hide();
    column->addWidget(m_saleNote);
    column->addStretch(1);
    scroll->setWidget(page);
    setFacts(facts);
}

void ReceiptDetail::setFacts(const ReceiptFacts& facts) {
    m_facts = facts;
    const ClosedSale& sale = facts.sale;
    const Receipt& receipt = sale.receipt();
    const bool voided = receipt.status() == ReceiptStatus::voided;
    const SaleDocumentKind kind = sale.documentKind();
    const bool saleNote = kind == SaleDocumentKind::saleNote;
    m_title->setText(QStringLiteral("Recibo ") + receipt.number().format());
    m_kind->setText(labelOf(kind) + QStringLiteral(" · ") + facts.businessName);
    m_lines->setEntries(factLines(facts));
    m_items->setItems(sale.ticket().activeItems());
    m_totals->setEntries(totalLines(facts));
    m_refundsDivider->setVisible(!sale.refunds().isEmpty());
    m_refunds->setEntries(refundLines(sale));
    m_documentDivider->setVisible(!saleNote);
    m_document->setEntries(saleNote ? QList<ReceiptEntry>() : documentLines(sale));

    const ReceiptOffer& offer = facts.offer;
    m_print->setText(QStringLiteral("Imprimir ") + lowerKindLabel(kind));
    m_print->setVisible(offer.print);
    m_send->setText(QStringLiteral("Enviar ") + lowerKindLabel(kind) + QStringLiteral(" ahora"));
    m_send->setVisible(offer.send);
    m_issue->setText(saleNote ? QStringLiteral("Emitir boleta o factura")
                              : QStringLiteral("Emitir de nuevo"));
    m_issue->setVisible(offer.issue);
    m_deliverySlip->setVisible(offer.deliverySlip);
    m_reprint->setVisible(offer.reprint);
    m_void->setVisible(!voided && offer.voidIt);
    std::optional<QString> voidNote;
    if (!voided && !offer.voidIt && !facts.openCashId) {
        voidNote = QStringLiteral("Abre la caja para devolver el dinero de esta venta.");
    } else if (!voided && offer.voidIt && facts.openCashId && sale.sessionId() != *facts.openCashId) {
        voidNote =
            QStringLiteral("Es de una caja ya cerrada: al anular, el dinero sale de la caja abierta y esa "
                           "caja no cambia.");
    }
    m_voidNote->setText(voidNote.value_or(QString()));
    m_voidNote->setVisible(voidNote.has_value());
    m_saleNote->setVisible(saleNote);
}

} // namespace tepali
