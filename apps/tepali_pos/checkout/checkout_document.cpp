/*
 * Changes the document kind and the customer of the checkout draft, clearing the current error
 * with each change.
 */
#include "apps/tepali_pos/checkout/checkout_sheet_state.h"

#include <QPointer>

#include "apps/tepali_pos/checkout/customer_dialog.h"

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
    // The sheet can be destroyed while the dialog is open, so self is tested before _shown()
    // touches the object. A cancelled dialog leaves the draft as it was.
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

} // namespace tepali
