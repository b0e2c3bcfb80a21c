/*
 * Draws one receipt as a scrolling page, from the facts of the sale down to the buttons that act
 * on it. The constructor builds the widgets once, and `setFacts` then fills, shows or hides them,
 * so the same page can take newer facts without being rebuilt. Free functions turn the facts into
 * rows of text, leaving out those that do not apply. Which buttons appear follows the offer
 * carried by the facts, and pressing one only emits the choice: the work itself is left to whoever
 * listens.
 */
#include "apps/tepali_pos/receipts/receipt_detail.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/common/format/time_format.h"
#include "apps/tepali_pos/receipts/receipt_detail_rows.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/rounded_surface.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/widgets/page_scroll.h"

namespace tepali {

namespace {

/// The icons of the action buttons, in logical pixels.
constexpr int kActionIconSize = 18;

QString lowerKindLabel(SaleDocumentKind kind) {
    return labelOf(kind).toLower();
}

QPushButton* detailActionButton(const QString& key, ButtonVariant variant, const QIcon& icon) {
    auto* button = new QPushButton;
    button->setObjectName(key);
    // Inside a dialog Qt would otherwise make this an auto-default button, which the Enter key can
    // press. One of these buttons asks to void the receipt.
    button->setAutoDefault(false);
    button->setIcon(icon);
    setButtonVariant(button, variant);
    return button;
}

/// Date, cashier, cash, device, place, order and void of the sale.
QList<ReceiptEntry> factLines(const ReceiptFacts& facts) {
    const Receipt& receipt = facts.sale.receipt();
    // The date and cashier rows are there for every sale, with a general word in place of a
    // missing cashier name. The optional rows that follow are left out rather than shown blank.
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
    // The reason and authoriser rows sit inside this test, so a receipt that is not voided shows
    // neither, whatever its other fields hold.
    if (receipt.status() == ReceiptStatus::voided) {
        lines.append(
            ReceiptLine{QStringLiteral("Estado"), QStringLiteral("Anulado"), false, TepaliColors::kDanger});
        if (receipt.voidReason()) {
            lines.append(ReceiptLine{QStringLiteral("Motivo"), *receipt.voidReason()});
        }
        // The receipt only tells that someone authorised the void. The name to show comes from the
        // facts, followed by the time when the receipt has one.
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
    // The subtotal is listed only next to a discount, since it explains the difference. A subtotal
    // of 50 with a discount of 5 shows 50, −5 and a total of 45; the total is read from the
    // receipt, not worked out here.
    if (const std::optional<AppliedDiscount>& discount = receipt.discount()) {
        lines.append(ReceiptLine{QStringLiteral("Subtotal"), receipt.subtotal().format()});
        lines.append(ReceiptLine{discount->name() + QStringLiteral(" · ") + facts.discountAuthorisedBy,
                                 QStringLiteral("−") + discount->amount().format(), false,
                                 TepaliColors::kSuccess});
    }
    lines.append(ReceiptLine{QStringLiteral("Total"), receipt.total().format(), true});
    for (const Payment& payment : sale.payments()) {
        lines.append(ReceiptLine{payment.method().name(), payment.amount().format()});
        // This row is for cash handed over in excess of the amount due: 50 received for 42 shows
        // 50 and a change of 8, while exactly 42 adds no row.
        if (payment.received() && payment.method().isCash() && *payment.received() > payment.amount()) {
            lines.append(ReceiptLine{QStringLiteral("  Recibido · vuelto"), payment.received()->format() +
                                                                                QStringLiteral(" · ") +
                                                                                payment.change().format()});
        }
    }
    // Change for the sale as a whole, emphasised and apart from the rows of single payments above.
    // It is left out when there is none.
    if (sale.change() > Money()) {
        lines.append(ReceiptLine{QStringLiteral("Vuelto entregado"), sale.change().format(), true});
    }
    return lines;
}

QList<ReceiptEntry> refundLines(const ClosedSale& sale) {
    QList<ReceiptEntry> lines;
    // A sale without refunds gives an empty list, and `setFacts` hides the divider above this
    // section by the same test.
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
    // Before the document exists, the customer can only come from the receipt. Returning from this
    // branch also keeps the code below from reading an empty `current`.
    if (!current) {
        lines.append(ReceiptLine{labelOf(kind), QStringLiteral("Por emitir")});
        if (const std::optional<CustomerSnapshot>& customer = sale.receipt().customer()) {
            lines.append(customerLine(*customer));
        }
        lines.append(ReceiptNote{
            QStringLiteral("Se envía a SUNAT cuando la venta llega al servidor (necesita internet)."),
            TextRole::noteMedium, TepaliColors::kMuted});
        return lines;
    }
    // One test colours both the state and the document's message, so the two cannot disagree about
    // whether the worker has to act.
    const bool alarming = needsAction(current->status());
    lines.append(ReceiptLine{labelOf(kind), current->number().value_or(QStringLiteral("Sin número"))});
    lines.append(ReceiptLine{QStringLiteral("Estado"), labelOf(current->status()), false,
                             alarming ? std::optional<QRgb>(TepaliColors::kDanger) : std::nullopt});
    // The document's own customer wins, so a document issued to someone other than the receipt's
    // customer shows the right one. The receipt's customer only fills the gap.
    const std::optional<CustomerSnapshot> customer =
        current->customer() ? current->customer() : sale.receipt().customer();
    if (customer) {
        lines.append(customerLine(*customer));
    }
    if (current->message()) {
        lines.append(ReceiptNote{*current->message(), TextRole::noteSemi,
                                 alarming ? TepaliColors::kDanger : TepaliColors::kMuted,
                                 QStringLiteral("mensaje-comprobante")});
    }
    if (const std::optional<QString> voidLabel = current->voidLabel()) {
        lines.append(ReceiptLine{QStringLiteral("Anulación"), *voidLabel});
    }
    if (const std::optional<ElectronicDocument> note = sale.creditNoteFor(*current)) {
        // A credit note that has no number yet shows its state alone; with one, the number and
        // state are joined by a dot.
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

// Builds the page from top to bottom, including sections that a given receipt may not need, so
// that `setFacts` has only texts, rows and visibility to change. The labels start empty and are
// filled by the call at the end. Widgets created without a parent get the page as theirs through
// its layouts, which also settles who deletes them.
ReceiptDetail::ReceiptDetail(const ReceiptFacts& facts, QWidget* parent)
    : QWidget(parent)
    , m_facts(facts)
    , m_title(label(QString(), TextRole::titleLargeHeavy, Tone::neutral,
                    QStringLiteral("titulo-detalle-recibo"), {.wrap = true}))
    , m_kind(label(QString(), TextRole::labelLarge, Tone::muted, {}, {.wrap = true}))
    , m_lines(new ReceiptLines)
    , m_items(new ReceiptItems)
    , m_totals(new ReceiptLines)
    , m_refundsDivider(new HairlineDivider)
    , m_refunds(new ReceiptLines)
    , m_documentDivider(new HairlineDivider)
    , m_document(new ReceiptLines)
    , m_voidNote(
          label(QString(), TextRole::noteMedium, Tone::muted, QStringLiteral("nota-anular"), {.wrap = true}))
    , m_saleNote(new QWidget) {
    setObjectName(QStringLiteral("detalle-de-recibo"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    setPageScroll(scroll);
    outer->addWidget(scroll);

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(Space::l + Space::xs, Space::l, Space::l + Space::xs, Space::xl);
    column->setSpacing(Space::s);
    auto* heading = new QHBoxLayout;
    heading->addWidget(m_title, 1);
    heading->addWidget(new AdaptiveSheetClose);
    column->addLayout(heading);
    column->addWidget(m_kind);
    column->addSpacing(Space::s);
    column->addWidget(m_lines);
    column->addWidget(new HairlineDivider);
    column->addWidget(m_items);
    column->addWidget(new HairlineDivider);
    column->addWidget(m_totals);
    column->addWidget(m_refundsDivider);
    column->addWidget(m_refunds);
    column->addWidget(m_documentDivider);
    column->addWidget(m_document);
    column->addSpacing(Space::m);

    const QColor brand = QColor::fromRgba(colorsOf(Tone::brand).ink);
    m_print = detailActionButton(
        QStringLiteral("imprimir-comprobante"), ButtonVariant::filled,
        iconOf(TepaliIcon::print, kActionIconSize, QColor::fromRgba(TepaliColors::kSurface)));
    m_send = detailActionButton(QStringLiteral("enviar-comprobante"), ButtonVariant::outlined,
                                iconOf(TepaliIcon::arrowOut, kActionIconSize, brand));
    m_issue = detailActionButton(QStringLiteral("emitir-comprobante"), ButtonVariant::outlined,
                                 iconOf(TepaliIcon::receipt, kActionIconSize, brand));
    m_deliverySlip = detailActionButton(QStringLiteral("imprimir-hoja-del-pedido"), ButtonVariant::outlined,
                                        iconOf(TepaliIcon::print, kActionIconSize, brand));
    m_deliverySlip->setText(QStringLiteral("Imprimir hoja del pedido"));
    m_reprint = detailActionButton(QStringLiteral("reimprimir-recibo"), ButtonVariant::outlined,
                                   iconOf(TepaliIcon::print, kActionIconSize, brand));
    m_reprint->setText(QStringLiteral("Reimprimir (copia)"));
    m_void = detailActionButton(
        QStringLiteral("anular-recibo"), ButtonVariant::outlined,
        iconOf(TepaliIcon::block, kActionIconSize, QColor::fromRgba(colorsOf(Tone::danger).ink)));
    m_void->setText(QStringLiteral("Anular recibo"));
    setTone(m_void, Tone::danger);
    // The order here is the order on the page, with the void last. A new action needs its button
    // created above, a row in this table, and its visibility in `setFacts`; without that last step
    // it stays hidden, because the loop hides each button first.
    const std::pair<QPushButton*, ReceiptChoice> actions[] = {
        {m_print, ReceiptChoice::print},     {m_send, ReceiptChoice::send},
        {m_issue, ReceiptChoice::issue},     {m_deliverySlip, ReceiptChoice::deliverySlip},
        {m_reprint, ReceiptChoice::reprint}, {m_void, ReceiptChoice::voidIt},
    };
    for (const auto& [button, choice] : actions) {
        button->hide();
        // The choice is captured by value, as the click comes long after this loop has ended.
        connect(button, &QPushButton::clicked, this, [this, choice] { Q_EMIT chosen(choice); });
        column->addWidget(button);
    }
    m_voidNote->hide();
    column->addWidget(m_voidNote);
    // The sale note's line stands 8 pixels further down than the rows above it.
    auto* saleNoteColumn = new QVBoxLayout(m_saleNote);
    saleNoteColumn->setContentsMargins(0, Space::s, 0, 0);
    saleNoteColumn->addWidget(
        label(QStringLiteral("Nota de venta: comprobante interno, no es boleta ni factura."),
              TextRole::noteMedium, Tone::muted, {}, {.wrap = true}));
    m_saleNote->hide();
    column->addWidget(m_saleNote);
    column->addStretch(1);
    // Qt wants the page to have its layout before the scroll area receives it. The scroll area
    // then owns the page.
    scroll->setWidget(page);
    // Comes last because it writes to the widgets created above, all of which must exist by now.
    setFacts(facts);
}

// Can be called again at any time with newer facts. Each call sets every changing text, list and
// visibility, also when the new value is empty, so nothing of the facts shown before is left on
// the page.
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
    // A sale note has no electronic document, so its section is emptied and its divider hidden.
    // The line at the foot of the page, saying that the note is internal, is shown in its place.
    m_documentDivider->setVisible(!saleNote);
    m_document->setEntries(saleNote ? QList<ReceiptEntry>() : documentLines(sale));

    // Texts are set whether or not the button is shown, because the kind of document may have
    // changed since the last call. Only the visibility follows the offer.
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
    // The receipt's own status is tested on top of the offer, so a voided receipt does not show
    // this button even if the offer still includes it.
    m_void->setVisible(!voided && offer.voidIt);
    std::optional<QString> voidNote;
    // At most one note applies. With no cash open and no void offered, it tells the worker to open
    // one. With a void offered for a sale of another session, it warns which cash pays: a sale of
    // session A voided while B is open gets this note, and a sale of B gets none. If a cash is
    // open but voiding is not offered, no note appears, since opening one would not help.
    if (!voided && !offer.voidIt && !facts.openCashId) {
        voidNote = QStringLiteral("Abre la caja para devolver el dinero de esta venta.");
    } else if (!voided && offer.voidIt && facts.openCashId && sale.sessionId() != *facts.openCashId) {
        voidNote =
            QStringLiteral("Es de una caja ya cerrada: al anular, el dinero sale de la caja abierta y esa "
                           "caja no cambia.");
    }
    m_voidNote->setText(voidNote.value_or(QString()));
    // Hiding the label, rather than only emptying it, keeps it from taking up room in the column.
    m_voidNote->setVisible(voidNote.has_value());
    m_saleNote->setVisible(saleNote);
}

} // namespace tepali
