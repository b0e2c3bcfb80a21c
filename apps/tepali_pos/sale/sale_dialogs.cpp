/*
 * Runs two sale dialogs as coroutines: each builds its dialog over `context`, waits for it through
 * `awaitDialog` and answers with a value, or with an empty optional after a cancel.
 */
#include "apps/tepali_pos/sale/sale_dialogs.h"

#include "apps/tepali_pos/cash/cash_amount_dialog.h"
#include "apps/tepali_pos/sale/kitchen_reprint_dialog.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

QCoro::Task<std::optional<Money>> askOpenPrice(QWidget* context, Product product) {
    CashAmountFields fields;
    fields.title = QStringLiteral("Precio de ") + product.name();
    fields.amountLabel = QStringLiteral("Precio de uno");
    // With modifiers the dish options sheet follows, so the worker goes on rather than adds.
    fields.confirmLabel = product.hasModifiers() ? QStringLiteral("Seguir") : QStringLiteral("Agregar");
    fields.message = QStringLiteral("Este producto no tiene precio fijo: escribe cuánto cobrar.");
    fields.allowZero = true;
    fields.icon = TepaliIcon::priceTag;
    fields.color = QColor::fromRgba(TepaliColors::kBrandPurple);
    fields.validator = [](Money price) { return OpenPrice::validate(price); };
    auto* dialog = new CashAmountDialog(context, std::move(fields));
    auto answer = awaitDialog(dialog);
    // The awaited task is a local of the coroutine, so it lives in the coroutine's frame for as
    // long as the keypad is open.
    const std::optional<CashAmountResult> result = co_await std::move(answer);
    // An empty result is a cancel. A price of zero that the validator accepts comes back as a
    // filled optional instead, so callers must test the optional and not the amount.
    if (!result) {
        co_return std::nullopt;
    }
    co_return result->amount;
}

QCoro::Task<std::optional<KitchenOrder>> showKitchenReprintDialog(QWidget* context,
                                                                  QList<KitchenOrder> orders) {
    auto* dialog = new KitchenReprintDialog(context, std::move(orders));
    auto answer = awaitDialog(dialog);
    co_return co_await std::move(answer);
}

} // namespace tepali
