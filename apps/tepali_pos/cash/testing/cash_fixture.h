#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_core/base/clock.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {

/// Runs `task` to its end and keeps its answer in `answer`, for flows that wait on dialogs.
template <typename T> QCoro::Task<> keepAnswer(QCoro::Task<T> task, std::optional<T>* answer) {
    *answer = co_await std::move(task);
}
/// Runs `task` to its end and then sets `done`.
QCoro::Task<> markDone(QCoro::Task<> task, bool* done);

/// A shown window over the demonstration at a fixed time, with the helpers the cash screens' tests
/// share: the workers by PIN, the floating message, the open dialogs; its `driver` reaches the widgets by
/// key.
class CashScreenTest : public PosThemedTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// 14/12/2026 09:15, local time.
    static QDateTime now();
    /// The demonstration's worker with that PIN: "7539" Nora (admin), "9416" Marta (cashier),
    /// "8052" Delia (waiter).
    PosWorker worker(const QString& pin);
    /// Opens the cash for Nora with `cents`.
    void openCash(qint64 cents = 5000);
    /// Saves a ticket of one product on "Mesa 1", left open.
    void openTable();
    /// Types `digits` on the shown amount keypad and confirms.
    void typeAmount(const QString& digits);

    /// The text of the floating message shown now, empty when none.
    QString message() const;
    /// The text of the shown label `key`, empty when none is shown.
    QString shownText(const QString& key) const;
    /// Whether a dialog of type T is shown; the driver's `find<T>()` reaches it.
    template <typename T> bool dialogShown() const {
        const QList<T*> dialogs = window.findChildren<T*>();
        return std::any_of(dialogs.cbegin(), dialogs.cend(),
                           [](const T* shown) { return shown->isVisible(); });
    }
    /// Lays `content` out to fill the window, resized to `size`, and lets it settle; the test deletes
    /// it before the model goes.
    void place(QWidget* content, QSize size = {1280, 800});
    /// The model the test runs on; the demonstration unless a test needs another.
    virtual std::unique_ptr<PosData> makeModel();
    /// A model over a new back end of type `Backend`, which `backend` points to from then on.
    template <typename Backend> std::unique_ptr<PosData> modelOver(Backend*& backend) {
        auto owned = std::make_unique<Backend>();
        backend = owned.get();
        return std::make_unique<PosData>(std::move(owned), clock);
    }

    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(now());
    std::unique_ptr<PosData> model;
    QWidget window;
    WidgetDriver driver{&window};
};

} // namespace tepali::test
