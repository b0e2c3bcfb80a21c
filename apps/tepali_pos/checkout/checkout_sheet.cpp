/*
 * Wraps the payment form in an adaptive sheet and suspends the caller until it closes; the form's
 * signals drive the container, which carries the result back.
 */
#include "apps/tepali_pos/checkout/checkout_sheet.h"

#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/checkout/checkout_sheet_state.h"

namespace tepali {

QCoro::Task<std::optional<CheckoutResult>> showCheckoutSheet(QWidget* context, CheckoutSheet sheet) {
    std::function<QWidget*(AdaptiveSheet*)> builder =
        [sheet = std::move(sheet)](AdaptiveSheet* container) -> QWidget* {
        // The lambda is not mutable, so its captured sheet is const and stays intact after
        // building. The size comes from the window of the container's parent, which must therefore
        // exist.
        auto* state = new CheckoutSheetState(sheet, container->parentWidget()->window()->size());
        // The QVariant round trip relies on CheckoutResult's metatype declaration in the header.
        QObject::connect(
            state, &CheckoutSheetState::confirmed, container,
            [container](const CheckoutResult& result) { container->pop(QVariant::fromValue(result)); });
        QObject::connect(state, &CheckoutSheetState::busyChanged, container,
                         [container](bool busy) { container->setCloseRefused(busy); });
        // However the cashier closes the sheet, the payments it took are dropped only when they say so.
        container->setCloseCheck([state] { return state->mayClose(); });
        return state;
    };
    AdaptiveSheetOptions options;
    options.maxWidth = CheckoutSheetState::kMaxWidth;
    auto shown = showAdaptiveSheet<CheckoutResult>(context, builder, options);
    co_return co_await std::move(shown);
}

} // namespace tepali
