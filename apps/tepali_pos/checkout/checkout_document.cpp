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
