/*
 * Drives `SupervisorPinDialog` and `requestAuthorization` through the on-screen pad, over a
 * `PosData` whose time moves only when a test advances `clock`. `open` starts a dialog with Delia
 * as the asker, a coroutine writes the result into `answer` once it closes, and `awaitAnswer`
 * collects it. In between, the tests type PINs and compare the message label, the pad's state and
 * the model's lockout. `DemoBackend` serves the plain cases, `ScriptedBackend` lets a test read
 * what was stored, and `GatedPinBackend` holds a check open until released.
 */
#include "apps/tepali_pos/data/signin/pin_sign_in.h"
#include "apps/tepali_pos/signin/supervisor_pin_dialog.h"

#include <utility>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "apps/tepali_pos/testing/gated_pin_backend.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/input/pin_pad.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"
#include "testing/event_waits.h"

namespace tepali {
namespace {

using namespace std::chrono_literals;
using test::childOf;
using test::GatedPinBackend;
using test::typeDigits;
using test::WidgetDriver;

// Only sets how often the lock text is read again; the seconds it shows come from the fixture's
// clock. The short period spares the tests a real second of waiting for each refresh.
constexpr auto kSupervisorTick = 10ms;
const QString kVoidLines = QStringLiteral("anular productos");

using PinAnswer = std::optional<std::optional<PosWorker>>;

/// Opens the dialog and keeps its answer once it closes.
QCoro::Task<> askSupervisor(SupervisorPinDialog* dialog, PinAnswer* answer) {
    // Callers drop this task, so the coroutine finishes by itself when the dialog closes. `answer`
    // must still be alive then, which is why it is a member of the fixture.
    auto asked = awaitDialog(dialog);
    *answer = co_await std::move(asked);
}

/// Asks for authorisation and keeps the answer.
QCoro::Task<> authorize(QWidget* context, PosData* data, Permission permission, PosWorker worker,
                        PinAnswer* answer) {
    auto asked = requestAuthorization(context, kVoidLines, data->business(), data->signIn(), permission,
                                      std::move(worker));
    *answer = co_await std::move(asked);
}

// The window belongs to the fixture but the model is a local of each test, so a dialog left open
// would outlive the model it refers to. This is why the tests close their dialog and call
// `awaitAnswer` before they end.
class SupervisorPinDialogTest : public PosThemedTest {
protected:
    void SetUp() override {
        PosThemedTest::SetUp();
        // At 1024 wide the window is over the dialog's 700 limit, so tests that do not resize it
        // see the pad beside the explanation, with regular keys.
        window.resize(1024, 700);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    PosWorker workerWithPin(PosData& data, const QString& pin) {
        // Asks the model directly, without a pad or `PinAttempts`, so `open` gets its asker even
        // while the device is locked. `pin` must belong to a worker, as the result is unwrapped
        // without a test.
        return QCoro::waitFor(data.verifyPin(pin)).value();
    }

    SupervisorPinDialog* open(PosData& data, std::optional<QString> title = std::nullopt,
                              std::optional<QString> body = std::nullopt) {
        auto* dialog = new SupervisorPinDialog(
            &window, data.business(), data.signIn(), workerWithPin(data, QStringLiteral("8052")),
            Permission::ordersVoid, kVoidLines, title, body, kSupervisorTick);
        // Some tests open one dialog per round; an answer left from the round before would end
        // `awaitAnswer` at once.
        answer.reset();
        askSupervisor(dialog, &answer);
        // Lets the new dialog settle its layout, so that a test can measure its keys or type
        // straight after `open`.
        QApplication::processEvents();
        return dialog;
    }

    static QString message(QWidget* dialog) {
        // Trimmed so that a label holding only blanks compares equal to an empty message.
        return childOf<QLabel>(*dialog, QStringLiteral("pin-error")).text().trimmed();
    }

    /// Whether a typed digit reaches the pad (it is then taken back).
    static bool padTakesDigits(QWidget* dialog) {
        const auto& pad = childOf<TepaliPinPad>(*dialog);
        // Compares counts instead of expecting 1, so the probe also works on a pad that already
        // holds digits.
        const int before = pad.entered();
        typeDigits(dialog, QStringLiteral("1"));
        const bool took = pad.entered() > before;
        if (took) {
            // A digit left behind would spoil the next PIN: a stray 1 followed by 7539 would
            // complete as 1753.
            WidgetDriver(dialog).tap(QStringLiteral("pin-borrar"));
        }
        return took;
    }

    std::optional<PosWorker> awaitAnswer() {
        EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
        // Carries out pending `deleteLater` calls now, so that a closed dialog waiting on one is
        // gone before the test drops its model or opens the next dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Removes the outer level only. A timeout also gives `nullopt` here, but the expectation
        // above has already failed the test by then.
        return answer.value_or(std::nullopt);
    }

    /// Saves the window once its layouts have settled, as a person would see it.
    void snap(const QString& name) {
        driver.settle();
        saveScreenshot(&window, name);
    }

    // Shared with the model, so `advance` moves the lockout's time too, and the remaining seconds
    // can be compared exactly.
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC));
    QWidget window;
    WidgetDriver driver{&window};
    // Two levels: the outer one is empty while the dialog is open, the inner one when it closed
    // without an authoriser.
    PinAnswer answer;
};

TEST_F(SupervisorPinDialogTest, ExplainsWhoLacksWhat) {
    PosData data{std::make_unique<DemoBackend>(), clock};
    SupervisorPinDialog* dialog = open(data);
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("titulo-dialogo")).text(),
              QStringLiteral("Autorización de supervisor"));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("texto-dialogo")).text(),
              QStringLiteral(
                  "Delia no tiene permiso para anular productos. Pide a un supervisor que ingrese su PIN."));
    EXPECT_TRUE(padTakesDigits(dialog));
    snap(QStringLiteral("supervisor-pin"));
    // The point is in the dialog's corner, on the barrier around the card.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
    // Nothing should happen, so there is no condition to wait for; three ticks give a wrong close
    // the time to show.
    ASSERT_TRUE(test::waitTimerTurns(kSupervisorTick, 3));
    EXPECT_TRUE(dialog->isVisible()) << "a click outside does not close it";
    driver.tap(QStringLiteral("cancelar-dialogo"));
    EXPECT_EQ(awaitAnswer(), std::nullopt);
}

// The lockout is the device's: wrong PINs here count with the PIN screen's, lock the pad, count the
// lock down each second and, once it ends, start counting tries from the start again.
TEST_F(SupervisorPinDialogTest, WrongPinsCountDownLockAndUnlock) {
    PosData data{std::make_unique<DemoBackend>(), clock};
    SupervisorPinDialog* dialog = open(data);
    // Each step types first, then moves the clock, then compares. The fifth wrong PIN locks for 60
    // s; 1000 ms later 59 s are left, and 59'000 ms more bring it to exactly zero, where the
    // message empties and the count starts again at 4 left.
    const struct {
        const char* step;
        QString typed;
        qint64 advanceMs;
        QString message;
        bool padEnabled;
    } steps[] = {
        {"first wrong PIN", QStringLiteral("1111"), 0,
         QStringLiteral("PIN incorrecto. Te quedan 4 intentos."), true},
        {"second", QStringLiteral("2222"), 0, QStringLiteral("PIN incorrecto. Te quedan 3 intentos."), true},
        {"third", QStringLiteral("3333"), 0, QStringLiteral("PIN incorrecto. Te quedan 2 intentos."), true},
        {"fourth", QStringLiteral("4444"), 0, QStringLiteral("PIN incorrecto. Te quedan 1 intentos."), true},
        {"fifth locks", QStringLiteral("5555"), 0, QStringLiteral("Demasiados intentos. Espera 1 min."),
         false},
        {"a second later", QString(), 1000, QStringLiteral("Demasiados intentos. Espera 59 s."), false},
        {"the right PIN while locked", QStringLiteral("7539"), 0,
         QStringLiteral("Demasiados intentos. Espera 59 s."), false},
        {"the lock ends", QString(), 59'000, QString(), true},
        {"next wrong PIN", QStringLiteral("1111"), 0, QStringLiteral("PIN incorrecto. Te quedan 4 intentos."),
         true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        typeDigits(dialog, s.typed);
        clock->advance(s.advanceMs);
        EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return message(dialog) == s.message; }))
            << message(dialog).toStdString();
        // The probe takes its digit back, so each step starts with an empty pad.
        EXPECT_EQ(padTakesDigits(dialog), s.padEnabled);
        if (s.advanceMs == 0 && !s.padEnabled) {
            snap(QStringLiteral("supervisor-pin-locked"));
        }
    }
    // The message was already the expected one when the right PIN was typed under the lock, so
    // these two lines are what proves that it was not accepted.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(answer.has_value());
    dialog->reject();
    awaitAnswer();
}

TEST_F(SupervisorPinDialogTest, ALockStartedOnThePinScreenDisablesThePadAtOnce) {
    PosData data{std::make_unique<DemoBackend>(), clock};
    // Registered under the sign-in prompt, not the supervisor's, to show that both screens share
    // one lockout.
    for (int i = 0; i < PinLockout::maxFailures; ++i) {
        data.signIn().registerPinFailure(PinPrompt::signIn);
    }
    clock->advance(30'000);
    SupervisorPinDialog* dialog = open(data);
    // Read without waiting: half of the 60 s is gone, and the text has to be there as soon as the
    // dialog opens.
    EXPECT_EQ(message(dialog), QStringLiteral("Demasiados intentos. Espera 30 s."));
    EXPECT_FALSE(padTakesDigits(dialog));
    dialog->reject();
    awaitAnswer();
}

TEST_F(SupervisorPinDialogTest, OnlyAWorkerWithThePermissionAuthorizes) {
    // "Tampoco" refers back to the default body, which has just said that the asker lacks the
    // permission. A caller's body may not mention the asker, so the dialog then says a plain "no
    // tiene".
    const struct {
        const char* name;
        std::optional<QString> body;
        QString lacking;
    } cases[] = {
        {"the default body", std::nullopt,
         QStringLiteral("Marta tampoco tiene permiso para anular productos")},
        {"a caller's body", QStringLiteral("Para anular, un administrador ingresa su PIN."),
         QStringLiteral("Marta no tiene permiso para anular productos")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A model for each case, since the authorisation and the guess of one case would change
        // the lockout and the records that the next one counts.
        test::BackedModel<test::ScriptedBackend> day{clock};
        PosData& data = day.model;
        SupervisorPinDialog* dialog = open(data, QStringLiteral("PIN del administrador"), c.body);
        typeDigits(dialog, QStringLiteral("1111"));
        // The guess must be counted before the lockout is copied, or the copy would differ from
        // the later state for the wrong reason.
        ASSERT_TRUE(
            test::WidgetDriver::waitUntil([&] { return data.signIn().pinLockout().failures() == 1; }));
        const PinLockout afterGuess = data.signIn().pinLockout();
        const qsizetype stored = day.backend.storedLockouts.size();
        const qsizetype audited = test::audits(data, day.backend.persisted).size();
        typeDigits(dialog, QStringLiteral("9416"));
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return message(dialog) == c.lacking; }))
            << message(dialog).toStdString();
        // The JSON covers the whole stored state of the lockout, not just its number of failures.
        EXPECT_EQ(data.signIn().pinLockout().toJson(), afterGuess.toJson())
            << "a right PIN that may not authorise neither clears nor counts";
        // A right PIN without the permission must write nothing either: no new lockout stored and
        // no new audit entry.
        EXPECT_EQ(day.backend.storedLockouts.size(), stored);
        EXPECT_EQ(test::audits(data, day.backend.persisted).size(), audited);
        EXPECT_TRUE(dialog->isVisible());
        if (!c.body) {
            snap(QStringLiteral("supervisor-pin-lacking"));
        }
        // The same dialog takes another PIN after the refusal; Nora holds the permission, so this
        // one closes it.
        typeDigits(dialog, QStringLiteral("7539"));
        const std::optional<PosWorker> authoriser = awaitAnswer();
        ASSERT_TRUE(authoriser.has_value());
        EXPECT_EQ(authoriser->name(), QStringLiteral("Nora"));
        EXPECT_EQ(data.signIn().pinLockout().toJson(), PinLockout().toJson())
            << "an authorisation clears the failures";
    }
}

// The messages wrap under the dots: the key the supervisor taps next stays where it was, at every
// window size.
TEST_F(SupervisorPinDialogTest, MessagesLeaveTheKeysInPlace) {
    // The first two sizes are at least 700 wide and put the pad beside the explanation. 420 x 800
    // puts it underneath, still with regular keys, because 800 is not under the dialog's height
    // limit.
    for (const QSize size : {QSize(1280, 800), QSize(800, 600), QSize(420, 800)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        // The dialog chooses its layout from the window's size in its constructor, so the resize
        // has to come before `open`.
        window.resize(size);
        test::BackedModel<test::ScriptedBackend> day{clock};
        PosData& data = day.model;
        SupervisorPinDialog* dialog = open(data);
        // Looked up again in each round: the reference is good only until this round's dialog is
        // deleted.
        const QWidget& key = childOf<QWidget>(*dialog, QStringLiteral("pin-tecla-1"));
        const QPoint before = key.mapTo(&window, QPoint(0, 0));
        // One message comes from the count of failures and the other, longer one from the dialog's
        // own refusal; both are measured against the same starting point.
        for (const auto& [typed, shown] :
             {std::pair{QStringLiteral("1111"), QStringLiteral("PIN incorrecto. Te quedan 4 intentos.")},
              std::pair{QStringLiteral("9416"),
                        QStringLiteral("Marta tampoco tiene permiso para anular productos")}}) {
            typeDigits(dialog, typed);
            ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return message(dialog) == shown; }))
                << message(dialog).toStdString();
            // A new text only schedules the layout; without this the key would be measured before
            // it had a chance to move.
            QApplication::processEvents();
            EXPECT_EQ(key.mapTo(&window, QPoint(0, 0)), before) << shown.toStdString();
        }
        snap(QStringLiteral("supervisor-pin-lacking-%1x%2").arg(size.width()).arg(size.height()));
        dialog->reject();
        awaitAnswer();
    }
}

// A waiter guessing at a supervisor's PIN must not start her run of tries again by typing her own
// PIN between the guesses: the fifth guess still locks the device and is audited.
TEST_F(SupervisorPinDialogTest, TheAskersOwnPinDoesNotResetTheGuesses) {
    test::BackedModel<test::ScriptedBackend> day{clock};
    PosData& data = day.model;
    SupervisorPinDialog* dialog = open(data);
    for (const QString& guess :
         {QStringLiteral("1111"), QStringLiteral("2222"), QStringLiteral("3333"), QStringLiteral("4444")}) {
        typeDigits(dialog, guess);
    }
    // Confirms that all four guesses were counted. They are typed without a pause, and a PIN typed
    // during a running check would be ignored.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return data.signIn().pinLockout().failures() == 4; }));
    typeDigits(dialog, QStringLiteral("8052"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] {
        return message(dialog) == QStringLiteral("Delia tampoco tiene permiso para anular productos");
    })) << message(dialog).toStdString();
    // Still 4, so the next guess is the fifth. Had Delia's PIN cleared the count, 5555 would be a
    // first failure with 4 tries left instead of a lock.
    EXPECT_EQ(data.signIn().pinLockout().failures(), 4);

    typeDigits(dialog, QStringLiteral("5555"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] {
        return message(dialog) == QStringLiteral("Demasiados intentos. Espera 1 min.");
    })) << message(dialog).toStdString();
    EXPECT_FALSE(padTakesDigits(dialog));
    // Exactly 60 s, as the clock has not moved since the lock began.
    EXPECT_EQ(data.signIn().pinLockout().remaining(clock->now()), std::chrono::seconds(60));
    const QList<AuditEntry> audits = test::audits(data, day.backend.persisted);
    // Stops the test here if the list is empty, because `last()` needs an entry.
    ASSERT_FALSE(audits.isEmpty());
    EXPECT_EQ(audits.last().action(), QStringLiteral("pin.bloqueado"));
    EXPECT_EQ(audits.last().details()["segundos"], Json(60));
    // The entry names the prompt where the lock began, which tells this lock from one started on
    // the PIN screen.
    EXPECT_EQ(audits.last().details()["pantalla"], Json("supervisor"));
    // The last lockout written must match the live one, with the lock included.
    EXPECT_EQ(day.backend.storedLockouts.last().toJson(), data.signIn().pinLockout().toJson());
    dialog->reject();
    awaitAnswer();
}

TEST_F(SupervisorPinDialogTest, RequestAuthorizationAsksOnlyWhoLacksThePermission) {
    PosData data{std::make_unique<DemoBackend>(), clock};
    // Nora holds the permission, so `requestAuthorization` returns without suspending and `answer`
    // is filled before this call comes back; no events need to run.
    authorize(&window, &data, Permission::ordersVoid, workerWithPin(data, QStringLiteral("7539")), &answer);
    ASSERT_TRUE(answer.has_value()) << "answered at once";
    EXPECT_EQ(answer->value().name(), QStringLiteral("Nora"));
    EXPECT_EQ(window.findChild<SupervisorPinDialog*>(), nullptr);

    // Without the reset, Nora's first answer would pass for the result of the second request.
    answer.reset();
    authorize(&window, &data, Permission::ordersVoid, workerWithPin(data, QStringLiteral("8052")), &answer);
    // The dialog is created before the coroutine first suspends, so the window already has it as a
    // child.
    auto* dialog = &childOf<SupervisorPinDialog>(window);
    QApplication::processEvents();
    // Marta's PIN is right but lacks the permission, so the dialog stays open for Nora's. The
    // answer must be Nora, the authoriser, and not Delia, who asked.
    typeDigits(dialog, QStringLiteral("9416"));
    typeDigits(dialog, QStringLiteral("7539"));
    const std::optional<PosWorker> authoriser = awaitAnswer();
    ASSERT_TRUE(authoriser.has_value());
    EXPECT_EQ(authoriser->name(), QStringLiteral("Nora"));
}

// A check under way holds the pad: a second PIN must not start another check, and a cancel during
// the check must not let the late answer count as a failure.
TEST_F(SupervisorPinDialogTest, CancelDuringACheckDropsTheLateAnswer) {
    test::BackedModel<GatedPinBackend> day{clock};
    PosData& data = day.model;
    day.backend.setFailing(false);
    // Built by hand instead of with `open`, which verifies the asker's PIN first: this backend
    // would hold that check as well, and 8052 would appear among the PINs asked.
    auto* dialog = new SupervisorPinDialog(
        &window, data.business(), data.signIn(),
        PosWorker(QStringLiteral("w"), QStringLiteral("Delia"), QStringLiteral("Mozo"), {}, std::nullopt),
        Permission::ordersVoid, kVoidLines, std::nullopt, std::nullopt, kSupervisorTick);
    askSupervisor(dialog, &answer);
    QApplication::processEvents();
    typeDigits(dialog, QStringLiteral("1111"));
    EXPECT_TRUE(driver.child(QStringLiteral("pin-comprobando")).isVisible());
    typeDigits(dialog, QStringLiteral("2222"));
    // The list holds only the first PIN, so 2222 never reached the backend.
    EXPECT_EQ(day.backend.asked(), QList<QString>{QStringLiteral("1111")});
    snap(QStringLiteral("supervisor-pin-checking"));

    driver.tap(QStringLiteral("cancelar-dialogo"));
    // The answer arrives while the backend still holds the check: cancelling does not wait for it.
    EXPECT_EQ(awaitAnswer(), std::nullopt);
    day.backend.release();
    // Lets the released check run to its end before the count is read; otherwise the zero below
    // would prove nothing, since 1111 would normally count as a failure.
    QApplication::processEvents();
    EXPECT_EQ(data.signIn().pinLockout().failures(), 0);
}

} // namespace
} // namespace tepali
