#include "apps/tepali_pos/checkout/checkout_sheet_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/checkout_parts.h"
#include "apps/tepali_pos/checkout/customer_dialog.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/tepali_switch.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

QWidget* CheckoutSheetState::_documentSection() {
    if (!m_draft.offersDocuments()) {
        return nullptr;
    }
    auto* section = new QWidget;
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Space::s);
    layout->addWidget(sectionLabel(QStringLiteral("Comprobante")));
    auto* chips = new WrapRow;
    for (const SaleDocumentKind kind : m_sheet.documents.available()) {
        auto* chip = new QPushButton(labelOf(kind));
        chip->setObjectName(QStringLiteral("comprobante-") + codeOf(kind));
        chip->setAutoDefault(false);
        chip->setCheckable(true);
        chip->setChecked(kind == m_draft.kind());
        setButtonVariant(chip, ButtonVariant::chip);
        // A tap leaves Enter to the sheet; a chip reached with Tab keeps its own.
        chip->setFocusPolicy(Qt::TabFocus);
        connect(chip, &QPushButton::clicked, this, [this, kind] {
            if (!m_busy) {
                _setKind(kind);
            }
        });
        chips->add(chip);
    }
    layout->addWidget(chips);
    if (m_draft.kind() == SaleDocumentKind::saleNote) {
        return section;
    }
    const bool factura = m_draft.kind() == SaleDocumentKind::factura;
    if (!m_draft.customer()) {
        auto* row = new QHBoxLayout;
        row->addWidget(
            addCustomerButton(factura, QStringLiteral("agregar-cliente"), [this] { _editCustomer(); }));
        QLabel* hintLabel = tepali::label(m_draft.customerRequirement(), TextRole::labelMedium, Tone::muted);
        hintLabel->setObjectName(QStringLiteral("cliente-requisito"));
        hintLabel->setWordWrap(true);
        row->addWidget(hintLabel, 1);
        layout->addLayout(row);
        return section;
    }
    QWidget* box = customerBox(
        *m_draft.customer(), [this] { _editCustomer(); },
        [this] {
            if (!m_busy) {
                _changeState([this] { m_draft = m_draft.withCustomer(std::nullopt); });
            }
        });
    box->setObjectName(QStringLiteral("cliente-elegido"));
    layout->addWidget(box);
    return section;
}

void CheckoutSheetState::_setKind(SaleDocumentKind kind) {
    _changeState([&] {
        m_draft = m_draft.withKind(kind);
        m_error.reset();
    });
}

QCoro::Task<> CheckoutSheetState::_editCustomer() {
    if (m_busy) {
        co_return;
    }
    QPointer<CheckoutSheetState> self(this);
    CustomerDialog dialog{m_draft.kind(), m_sheet.lookupCustomer, m_draft.customer()};
    auto asking = askCustomer(this, std::move(dialog));
    const std::optional<CustomerSnapshot> customer = co_await std::move(asking);
    if (!self || !_shown() || !customer) {
        co_return;
    }
    _changeState([&] {
        m_draft = m_draft.withCustomer(customer);
        m_error.reset();
    });
}

QWidget* CheckoutSheetState::_printRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, Space::s + Space::xxs, 0, 0);
    layout->setSpacing(Space::s + Space::xxs);
    layout->addWidget(new IconView(TepaliIcon::print, 20, QColor::fromRgba(TepaliColors::kMuted)));
    const bool note = !m_draft.offersDocuments() || m_draft.kind() == SaleDocumentKind::saleNote;
    const QString label = note ? QStringLiteral("Imprimir recibo")
                               : QStringLiteral("Imprimir ") + labelOf(m_draft.kind()).toLower();
    QLabel* text = tepali::label(label, TextRole::bodySemi);
    layout->addWidget(text, 1);
    auto* toggle = new TepaliSwitch;
    toggle->setObjectName(QStringLiteral("imprimir-recibo"));
    toggle->setAccessibleName(label);
    toggle->setChecked(m_draft.printReceipt());
    text->setBuddy(toggle);
    connect(toggle, &TepaliSwitch::toggled, this,
            [this](bool on) { _changeState([this, on] { m_draft = m_draft.withPrintReceipt(on); }); });
    layout->addWidget(toggle);
    return row;
}

} // namespace tepali
