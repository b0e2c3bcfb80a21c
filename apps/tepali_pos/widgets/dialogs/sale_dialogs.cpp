/*
 * Wraps two dialogs as coroutines that return the user's answer. Each one creates its dialog,
 * passes it to `awaitDialog` and awaits the resulting task, while authorisation has a shortcut
 * that opens nothing.
 */
#include "apps/tepali_pos/widgets/dialogs/sale_dialogs.h"

#include "apps/tepali_pos/widgets/dialogs/supervisor_pin_dialog.h"
#include "apps/tepali_pos/widgets/dialogs/take_away_name_dialog.h"

namespace tepali {

QCoro::Task<std::optional<PosWorker>> requestAuthorization(QWidget* context, QString actionText,
                                                           PosData& data, Permission permission,
                                                           PosWorker worker) {
    // Comes first because `worker` is moved into the dialog below and can't be tested afterwards.
    if (worker.can(permission)) {
        co_return worker;
    }
    auto* dialog =
        new SupervisorPinDialog(context, data, std::move(worker), permission, std::move(actionText));
    auto answer = awaitDialog(dialog);
    co_return co_await std::move(answer);
}

QCoro::Task<std::optional<QString>> askTakeAwayName(QWidget* context, std::optional<QString> currentName) {
    auto* dialog = new TakeAwayNameDialog(context, std::move(currentName));
    auto answer = awaitDialog(dialog);
    co_return co_await std::move(answer);
}

} // namespace tepali
