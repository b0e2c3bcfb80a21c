/*
 * Runs the void-reason dialog on a real window, driving it by widget keys the way a person would
 * with taps and typing. Each test opens a dialog through the fixture, which starts a coroutine
 * that writes the outcome into `answer` once the dialog closes. The tests then check the shown
 * error, the focus, the layout at several window sizes and the final answer. Because the answer
 * arrives asynchronously, they wait for it before they read it. A test that opens several dialogs
 * in turn closes each one and flushes deferred deletes before the next.
 */
#include "apps/tepali_pos/common/void_reason_dialog.h"

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/testing/screen_checks.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/testing/widget_driver.h"
#include "tepali_ui/nav/app_shell.h"

namespace tepali {
namespace {
using test::WidgetDriver;
using ReasonAnswer = std::optional<std::optional<QString>>;

// The chips are keyed from 1 in this order, so "motivo-2" is the second entry, "El cliente lo
// canceló".
const QStringList kLineReasons = {QStringLiteral("Error al tomar el pedido"),
                                  QStringLiteral("El cliente lo canceló"), QStringLiteral("Demora en cocina"),
                                  QStringLiteral("Producto agotado")};

// The outer optional of `answer` says whether the dialog has closed, the inner one what it
// answered. Empty means still open; a value holding nullopt means cancelled.
QCoro::Task<> askReason(VoidReasonDialog* dialog, ReasonAnswer* answer) {
    auto asked = awaitDialog(dialog);
    *answer = co_await std::move(asked);
}

// Owns the window, the driver that looks widgets up in it, and the answer that the running
// coroutine writes to through a pointer. A test therefore has to close its dialog and wait for the
// answer before the fixture goes away.
class VoidReasonDialogTest : public PosThemedTest {
protected:
    void SetUp() override {
        PosThemedTest::SetUp();
        window.resize(1024, 768);
        window.show();
        // Focus and key presses go to the active window, and several tests check which control has
        // the focus.
        QApplication::setActiveWindow(&window);
    }

    VoidReasonDialog* open(QList<VoidReasonDialog::SummaryRow> summary, std::optional<QString> note) {
        // Clears the previous round's answer; otherwise a later wait for `answer.has_value()`
        // would succeed at once with the old one.
        answer.reset();
        auto* dialog = new VoidReasonDialog(&window, QStringLiteral("Anular producto"),
                                            QStringLiteral("Anular producto"), kLineReasons,
                                            std::move(summary), std::move(note));
        // The task is not awaited: it runs up to its first suspension and resumes by itself when
        // the dialog closes, which leaves the test free to drive the open dialog.
        askReason(dialog, &answer);
        QApplication::processEvents();
        return dialog;
    }

    VoidReasonDialog* openForALine() {
        return open({{QStringLiteral("Producto"), QStringLiteral("2 × Ceviche clásico")},
                     {QStringLiteral("Monto"), QStringLiteral("S/ 64.00")},
                     {QStringLiteral("Mesa"), QStringLiteral("Mesa 4")}},
                    QStringLiteral("Ya se envió a cocina: avisa a cocina que se anuló."));
    }

    /// The shown error's text; empty when none is shown, also once a tap closed the dialog.
    QString error() const {
        const QString key = QStringLiteral("error-motivo");
        return driver.isShown(key) ? driver.find<QLabel>(key).text() : QString();
    }

    // Looks inside the given dialog rather than the whole window, and also reaches the field while
    // it is hidden, which one case below relies on.
    static QLineEdit& other(QWidget* dialog) {
        return WidgetDriver(dialog).child<QLineEdit>(QStringLiteral("campo-motivo"));
    }

    /// Saves the window once its layouts have settled, as a person would see it.
    void snap(const QString& name) {
        QApplication::processEvents();
        saveScreenshot(&window, name);
    }

    QWidget window;
    WidgetDriver driver{&window};
    ReasonAnswer answer;
};

// Each case prepares the dialog with `act`, then the loop taps confirm once. `answered` decides
// what must follow: nullopt means a refusal with `error` shown, a value means the dialog closes
// with exactly that text.
TEST_F(VoidReasonDialogTest, ConfirmsOnlyAReason) {
    using Act = std::function<void(VoidReasonDialog*)>;
    const struct {
        const char* name;
        Act act;
        QString error;
        std::optional<QString> answered;
    } cases[] = {
        {"no chip chosen", [](VoidReasonDialog*) {}, QStringLiteral("Elige el motivo"), std::nullopt},
        {"blank free text",
         [](VoidReasonDialog* d) {
             WidgetDriver(d).tap(QStringLiteral("otro-motivo"));
             // Three spaces are typed text but no reason once trimmed, so the error asks to write
             // one rather than to choose one.
             QTest::keyClicks(&other(d), QStringLiteral("   "));
         },
         QStringLiteral("Escribe el motivo"), std::nullopt},
        {"a listed reason as listed",
         [](VoidReasonDialog* d) { WidgetDriver(d).tap(QStringLiteral("motivo-2")); }, QString(),
         QStringLiteral("El cliente lo canceló")},
        {"free text trimmed",
         [](VoidReasonDialog* d) {
             WidgetDriver(d).tap(QStringLiteral("otro-motivo"));
             QTest::keyClicks(&other(d), QStringLiteral("  Se cayo el plato  "));
         },
         QString(), QStringLiteral("Se cayo el plato")},
        {"free text kept across chips",
         [](VoidReasonDialog* d) {
             WidgetDriver(d).tap(QStringLiteral("otro-motivo"));
             QTest::keyClicks(&other(d), QStringLiteral("Mesa cambiada"));
             WidgetDriver(d).tap(QStringLiteral("motivo-3"));
             // Choosing a chip hides the field without clearing it; tapping "otro-motivo" again
             // brings the same text back as the answer.
             EXPECT_FALSE(other(d).isVisible());
             WidgetDriver(d).tap(QStringLiteral("otro-motivo"));
         },
         QString(), QStringLiteral("Mesa cambiada")},
        {"enter in the free text does not confirm",
         [](VoidReasonDialog* d) {
             WidgetDriver(d).tap(QStringLiteral("otro-motivo"));
             QTest::keyClicks(&other(d), QStringLiteral("Cliente molesto"));
             // Return must leave the dialog open here; the confirm tap in the loop below is what
             // gives the answer.
             QTest::keyClick(&other(d), Qt::Key_Return);
             QApplication::processEvents();
             EXPECT_TRUE(d->isVisible());
         },
         QString(), QStringLiteral("Cliente molesto")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VoidReasonDialog* dialog = openForALine();
        c.act(dialog);
        driver.tap(QStringLiteral("confirmar-anulacion"));
        QApplication::processEvents();
        EXPECT_EQ(error(), c.error);
        if (c.answered) {
            // The coroutine may resume only after further events, so the answer is awaited rather
            // than read right after the tap.
            ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
            EXPECT_EQ(*answer, c.answered);
        } else {
            EXPECT_TRUE(dialog->isVisible()) << "stays open";
            // A refused dialog is still open, so it is cancelled here to end its coroutine. That
            // also shows that the earlier refusal left no reason behind as the outcome.
            dialog->reject();
            ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
            EXPECT_EQ(*answer, std::nullopt);
        }
        // processEvents() does not by itself run deferred deletes. Flushing them here keeps a
        // closed dialog from lingering under the window, where the next round looks up the same
        // keys.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A person aims at the confirm button while the dialog answers the last tap: the error of a missing
// reason comes in room kept for it, and so does the field that "Otro motivo" opens on a wide window;
// on a phone the field comes as an addition, moving only what follows it, so that no band of
// nothing waits for it.
TEST_F(VoidReasonDialogTest, TheFieldMovesOnlyWhatFollowsItAndTheErrorNothing) {
    // `adds` names the widgets that may appear as an addition. It is passed on only for the phone
    // width; on the wide window an empty list is used, so there nothing may move for the field
    // either.
    const struct {
        const char* name;
        QString tapped;
        QStringList adds;
    } inputs[] = {
        {"the other reason's field", QStringLiteral("otro-motivo"), {QStringLiteral("campo-motivo")}},
        {"a missing reason", QStringLiteral("confirmar-anulacion"), {}},
    };
    for (const QSize size : {QSize(1024, 768), QSize(420, 800)}) {
        window.resize(size);
        for (const auto& input : inputs) {
            SCOPED_TRACE(testing::Message() << size.width() << " px, " << input.name);
            VoidReasonDialog* dialog = openForALine();
            const bool phone = size.width() < TepaliAppShell::kTabletWidth;
            // Has to be made before the tap, so that `moved()` speaks of what that tap changed.
            test::StillnessCheck still(driver, phone ? input.adds : QStringList());
            driver.tap(input.tapped);
            EXPECT_THAT(still.moved(), testing::IsEmpty());
            dialog->reject();
            ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// Nothing is voided without a reason: every reason stands whole in view as the dialog opens, with the
// confirm button and "Cancelar", on a phone too, and stays so once a confirm without one is refused.
TEST_F(VoidReasonDialogTest, EveryReasonIsInViewAsItOpensAndOnceRefused) {
    for (const QSize size : {QSize(360, 640), QSize(420, 800), QSize(1024, 768)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        window.resize(size);
        VoidReasonDialog* dialog = openForALine();
        // Collects the four listed chips and then "otro-motivo", five controls in all, and checks
        // the same five before and after the refusal.
        QList<const QWidget*> reasons;
        for (int i = 1; i <= kLineReasons.size(); ++i) {
            reasons.append(&driver.find(QStringLiteral("motivo-%1").arg(i)));
        }
        reasons.append(&driver.find(QStringLiteral("otro-motivo")));
        EXPECT_THAT(test::primaryControlFaults(driver, reasons), testing::IsEmpty()) << "as it opens";
        // No chip is chosen, so the tap is refused and the error appears. The second check shows
        // that the error pushes none of the controls out of view.
        driver.tap(QStringLiteral("confirmar-anulacion"));
        EXPECT_EQ(error(), QStringLiteral("Elige el motivo"));
        EXPECT_THAT(test::primaryControlFaults(driver, reasons), testing::IsEmpty()) << "once refused";
        dialog->reject();
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// "Otro motivo", then another reason: the free text hides and hands the focus to no control, so that
// Enter voids nothing until the confirm button is tapped or Tab reaches it.
TEST_F(VoidReasonDialogTest, EnterVoidsNothingOnceTheFreeTextHides) {
    // Runs once with the field untouched and once with a letter in it, since leaving a changed
    // field could move the focus differently.
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "with a letter typed" : "with nothing typed");
        VoidReasonDialog* dialog = openForALine();
        driver.tap(QStringLiteral("otro-motivo"));
        // The field has to hold the focus first; otherwise hiding it would hand nothing over and
        // the checks below would prove nothing.
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return other(dialog).hasFocus(); }));
        if (typed) {
            driver.pressKey(Qt::Key_X);
        }
        driver.tap(QStringLiteral("motivo-1"));
        auto& confirm = driver.find(QStringLiteral("confirmar-anulacion"));
        EXPECT_FALSE(confirm.hasFocus()) << "the confirm button took the focus";
        driver.pressKey(Qt::Key_Return);
        EXPECT_FALSE(answer.has_value()) << "Enter voided";
        // The limit of 20 presses ends the loop if Tab never reaches the button, so the assertion
        // below fails instead of the test hanging.
        for (int press = 0; press < 20 && !confirm.hasFocus(); ++press) {
            driver.pressKey(Qt::Key_Tab);
        }
        ASSERT_TRUE(confirm.hasFocus()) << "Tab does not reach it";
        driver.pressKey(Qt::Key_Return);
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
        // In the round with a letter typed, the hidden "x" must not leak into the answer: the
        // chosen chip wins.
        EXPECT_EQ(*answer, kLineReasons.first());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Walks one dialog through both errors in turn: confirm with no chip, then "otro-motivo" clears
// it; confirm with an empty field, then a typed letter clears that. It ends by cancelling.
TEST_F(VoidReasonDialogTest, AChipOrATypedLetterClearsTheError) {
    VoidReasonDialog* dialog = openForALine();
    const QColor danger = QColor::fromRgba(TepaliColors::kDanger);
    const QColor dangerFill = QColor::fromRgba(TepaliColors::kDangerTint);
    // A chip's border turns red; the field, which holds the focus and shows it on its border, turns
    // red inside.
    const auto marked = [this, &danger, &dangerFill](const QString& key) {
        // Samples two pixels of the drawn widget: the middle of its top edge and a point 12 pixels
        // in from the right at half height. For a 200 by 40 widget these are (100, 0) and (188,
        // 20).
        QWidget& shown = driver.find(key);
        const QImage drawn = shown.grab().toImage();
        return drawn.pixelColor(shown.width() / 2, 0) == danger ||
               drawn.pixelColor(shown.width() - 12, shown.height() / 2) == dangerFill;
    };
    driver.tap(QStringLiteral("confirmar-anulacion"));
    EXPECT_EQ(error(), QStringLiteral("Elige el motivo"));
    EXPECT_TRUE(marked(QStringLiteral("motivo-1"))) << "the chips show where the reason is missing";
    snap(QStringLiteral("void-reason-error"));
    driver.tap(QStringLiteral("otro-motivo"));
    EXPECT_EQ(error(), QString());
    EXPECT_FALSE(marked(QStringLiteral("motivo-1")));
    EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return other(dialog).hasFocus(); }))
        << "the field takes the focus";
    driver.tap(QStringLiteral("confirmar-anulacion"));
    EXPECT_EQ(error(), QStringLiteral("Escribe el motivo"));
    EXPECT_TRUE(marked(QStringLiteral("campo-motivo")));
    QTest::keyClicks(&other(dialog), QStringLiteral("x"));
    EXPECT_EQ(error(), QString());
    EXPECT_FALSE(marked(QStringLiteral("campo-motivo")));
    snap(QStringLiteral("void-reason-other"));
    // The point lies near the dialog's corner, outside its card. `open()` leaves `closesOnBarrier`
    // at false, so the click must not cancel.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(dialog->isVisible()) << "this opener does not let a click outside cancel";
    driver.tap(QStringLiteral("cancelar-dialogo"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::nullopt);
}

// Opens two dialogs without rows, the first with a note and the second without, to show that the
// summary box and the note label are not created at all when they have nothing to show.
TEST_F(VoidReasonDialogTest, WithoutSummaryRowsNoBoxIsShown) {
    VoidReasonDialog* dialog = open({}, QStringLiteral("El cliente ve el motivo en su teléfono."));
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("resumen-anulacion")), nullptr);
    snap(QStringLiteral("void-reason-no-summary"));
    dialog->reject();
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    dialog = open({}, std::nullopt);
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("nota-anulacion")), nullptr);
    window.resize(360, 480);
    QApplication::processEvents();
    // Leaves 16 pixels above and below the card: in a window 480 high it may take at most 448.
    EXPECT_LE(dialog->card()->height(), 480 - 2 * 16) << "a short window scrolls the content";
    snap(QStringLiteral("void-reason-short-window"));
    dialog->reject();
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
}

} // namespace
} // namespace tepali
