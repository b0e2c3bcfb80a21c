#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "tepali_core/base/clock.h"
#include "tepali_core/sale/ticket.h"
#include "tepali_data/async/task_outcome.h"
#include "tepali_ui/testing/widget_driver.h"
#include "tepali_ui/widgets/application_watch.h"

namespace tepali {

class PosData;
class QrAlarm;
class SaleScreen;

namespace test {

/// The demonstration whose saves, moves, charges and voids wait in the store until the test lets
/// them go, so that the worker can switch while one runs.
class HeldStoreBackend : public DemoBackend {
public:
    /// Holds the next saves, moves, charges and voids.
    void hold() { m_held = true; }
    /// Lets the held one go on, and any that reaches the store later: on a loaded machine the action
    /// may reach the store after the release.
    void release();
    /// An action waits in the store.
    bool waiting = false;

    QCoro::Task<> persist(PosEvent event) override;

    /// The papers sent to the printer "Caja", which prints every one.
    int papers = 0;
    QCoro::Task<PrintResult> sendPaper(PrinterConfig printer, EscPosBuilder paper) override;

private:
    TaskSettled m_gate;
    bool m_held = false;
};

/// What the sale screen starts before the worker switches: `chargeTakeAway` charges the chicha and the
/// limonada as a take-away never saved.
enum class HeldAction { save, move, join, charge, chargeTakeAway, voidLine, voidAccount };

/// A day whose store holds the ticket actions, and a window that shows the flow over it.
class HeldActionDay {
public:
    static inline const QString kNora = QStringLiteral("7539");
    /// A waiter's PIN.
    static inline const QString kDelia = QStringLiteral("8052");

    HeldActionDay(std::shared_ptr<FixedClock> clock, QrAlarm& alarm);
    /// A held store still waiting when the case ends would wake up in a model that is gone.
    ~HeldActionDay();
    HeldActionDay(const HeldActionDay&) = delete;
    HeldActionDay& operator=(const HeldActionDay&) = delete;

    PosData& model() { return m_day.model; }
    HeldStoreBackend& backend() { return m_day.backend; }

    /// Puts Mesa 1's chicha and limonada under edit, saved there unless the action is a save of them
    /// alone or the charge of a take-away (which has no table), then the dishes `pendingFirst` as unsent
    /// lines ("l-3", …; the first option of each required choice), and signs Nora in at the sale screen; then
    /// starts `action` there, lets it reach the held store and switches the worker, which removes the screen
    /// that started it.
    void startAndSwitch(HeldAction action, const QStringList& pendingFirst = {});

    /// Switches the worker, which removes the sale screen and what it was doing.
    void switchWorker();
    /// Taps the dish `productId` in the catalogue and waits until it is on the ticket under edit.
    void tapDish(const QString& productId);

    /// Lets the held action end and waits until it did.
    void letGo();
    /// The sale screen shown, once Nora, or the worker of `pin`, signed in again.
    SaleScreen* signInAgain(const QString& pin = kNora);
    /// The sale screen shown after the held action ended and Nora signed in again.
    SaleScreen* letGoAndSignIn();
    /// Lets every action queued in the model end, and what the screens do after it.
    void waitForTheQueue();

    /// The lines of `ticket` by product, status and a quantity over one ("p-chicha sent",
    /// "p-leche pending x2").
    static QStringList linesOf(const Ticket& ticket);
    /// The account of Mesa 1 as the model keeps it: open, or closed into a sale.
    std::optional<Ticket> account();
    /// Each line id as often as the kitchen received it, and each sent or voided line of the account
    /// once: the two agree when every dish reached the kitchen exactly once.
    std::pair<QStringList, QStringList> kitchenAndAccount();
    /// What the kitchen received for Mesa 1's account and for the tickets `others`, a line a dish, in
    /// order: "Leche de tigre x1", then its options, then " anulado" once voided.
    QStringList kitchenDishes(const QStringList& others = {});

    /// A new unsent line `lineId` of the dish `productId`, with the first option of each required
    /// choice.
    static TicketItem lineOf(const PosData& model, const QString& productId, const QString& lineId,
                             const PosWorker& worker);
    /// Mesa 1's ticket of a chicha ("l-1") and a limonada ("l-2"), never saved.
    static Ticket chichaAndLimonada(const PosData& model, const PosWorker& worker);

private:
    BackedModel<HeldStoreBackend> m_day;

public:
    PosWorker admin;
    Ticket mesa1;
    /// The payment sheet of a held charge asks for the receipt.
    bool printAsked = false;
    QWidget host;
    const WidgetDriver on{&host};
    /// Every floating message shown on the window, and every error the QR orders' dialog showed, in
    /// order.
    QStringList told;

private:
    ApplicationWatch m_messages;
};

} // namespace test
} // namespace tepali
