#include "apps/tepali_pos/signin/pin_screen.h"

#include <memory>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/testing/gated_pin_backend.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"
#include "testing/captured_warnings.h"
#include "testing/event_waits.h"

namespace tepali {
namespace {

using namespace std::chrono_literals;
using test::GatedPinBackend;
using test::typeDigits;

constexpr auto kTick = 10ms;

/// A PIN screen over a model whose clock stands still, in a window of its own.
class PinScreenTest : public PosThemedTest {
protected:
    /// Saves the window once its layouts have settled, as a person would see it.
    void snap(const QString& name) {
        QApplication::processEvents();
        saveScreenshot(&window, name);
    }

    /// Shows the screen over `data`; the answer deletes it, so a test keeps it after its model to let
    /// the screen go first (its unlock tick reads the model).
    [[nodiscard]] std::unique_ptr<PinScreen> show(PosData& data, QSize size = {1280, 800}) {
        auto shown = std::make_unique<PinScreen>(
            data, [this](PosWorker worker) { signedIn.append(worker); }, kTick);
        screen = shown.get();
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        window.resize(size);
        window.show();
        QApplication::setActiveWindow(&window);
        return shown;
    }

    QString message() const { return driver.child<QLabel>(QStringLiteral("pin-error")).text().trimmed(); }

    bool busyShown() const { return driver.child(QStringLiteral("pin-comprobando")).isVisible(); }

    QString text(const QString& key) const { return driver.find<QLabel>(key).text(); }

    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC));
    QWidget window;
    PinScreen* screen = nullptr;
    QList<PosWorker> signedIn;
    test::WidgetDriver driver{&window};
};

TEST_F(PinScreenTest, TheDemonstrationNamesItsBusinessAndItsPins) {
    PosData data{std::make_unique<DemoBackend>(), clock};
    const auto shown = show(data);
    EXPECT_EQ(text(QStringLiteral("pin-producto")), QStringLiteral("Tepali POS"));
    EXPECT_EQ(text(QStringLiteral("pin-negocio")), QStringLiteral("Restaurante Demo"));
    EXPECT_EQ(text(QStringLiteral("pin-titulo")), QStringLiteral("Ingresa tu PIN"));
    EXPECT_EQ(text(QStringLiteral("pin-demo")),
              QStringLiteral("Demo: 8052 (Delia, mozo) · 9416 (Marta, cajera) · 7539 (Nora, admin.)"));
    EXPECT_FALSE(busyShown());
    snap(QStringLiteral("pin-1280x800"));
    window.resize(599, 800);
    snap(QStringLiteral("pin-599"));
    window.resize(360, 640);
    snap(QStringLiteral("pin-360x640"));
}

// A short window shows the whole page, the demonstration's hint under the pad whole, without a page
// scroll bar.
TEST_F(PinScreenTest, AShortWindowShowsTheWholePageWithoutScrolling) {
    PosData data{std::make_unique<DemoBackend>(), clock};
    const auto shown = show(data);
    for (const QSize size : {QSize(800, 600), QSize(360, 640), QSize(420, 800)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        window.resize(size);
        test::WidgetDriver::settle();
        const auto& page = *window.findChild<QScrollArea*>();
        EXPECT_EQ(page.verticalScrollBar()->maximum(), 0);
        const QWidget& hint = driver.find(QStringLiteral("pin-demo"));
        EXPECT_TRUE(
            page.viewport()->rect().contains(QRect(hint.mapTo(page.viewport(), QPoint()), hint.size())));
    }
}

// The whole road of wrong PINs: the count, the lock and its countdown, typing ignored while locked,
// and the pad back (counting from the start again) when the lock ends.
TEST_F(PinScreenTest, WrongPinsCountDownLockAndUnlock) {
    PosData data{std::make_unique<DemoBackend>(), clock};
    const auto shown = show(data);
    for (const int left : {4, 3, 2, 1}) {
        typeDigits(&window, QStringLiteral("1111"));
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !message().isEmpty(); }));
        EXPECT_EQ(message(), QStringLiteral("PIN incorrecto. Te quedan %1 intentos.").arg(left));
        if (left == 4) {
            snap(QStringLiteral("pin-wrong"));
        }
    }
    typeDigits(&window, QStringLiteral("1111"));
    EXPECT_EQ(message(), QStringLiteral("Demasiados intentos. Espera 1 min."));
    snap(QStringLiteral("pin-locked"));

    clock->advance(1000);
    ASSERT_TRUE(test::WidgetDriver::waitUntil(
        [&] { return message() == QStringLiteral("Demasiados intentos. Espera 59 s."); }));
    typeDigits(&window, QStringLiteral("8052"));
    ASSERT_TRUE(test::waitTimerTurns(kTick, 3));
    EXPECT_TRUE(signedIn.isEmpty()) << "digits are ignored while locked";
    EXPECT_TRUE(data.signIn().pinLockout().isLocked(clock->now()));

    clock->advance(59'000);
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return message().isEmpty(); }));
    typeDigits(&window, QStringLiteral("1111"));
    EXPECT_EQ(message(), QStringLiteral("PIN incorrecto. Te quedan 4 intentos."));
    typeDigits(&window, QStringLiteral("8052"));
    ASSERT_EQ(signedIn.size(), 1);
    EXPECT_EQ(signedIn[0].name(), QStringLiteral("Delia"));
}

// The wrong-PIN message wraps to two lines on the narrow pad: the key the worker taps next must not
// have moved under the finger.
TEST_F(PinScreenTest, AWrongPinMessageLeavesTheKeysInPlace) {
    for (const QSize size : {QSize(1280, 800), QSize(800, 600), QSize(420, 800)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        PosData data{std::make_unique<DemoBackend>(), clock};
        const auto shown = show(data, size);
        QApplication::processEvents();
        const QWidget& key = driver.find(QStringLiteral("pin-tecla-1"));
        const QPoint before = key.mapTo(&window, QPoint(0, 0));
        typeDigits(&window, QStringLiteral("1111"));
        ASSERT_TRUE(driver.waitUntil([&] { return !message().isEmpty(); }));
        QApplication::processEvents();
        EXPECT_EQ(key.mapTo(&window, QPoint(0, 0)), before);
        snap(QStringLiteral("pin-wrong-%1x%2").arg(size.width()).arg(size.height()));
        delete window.layout();
    }
}

TEST_F(PinScreenTest, ARightPinClearsTheFailuresBeforeSigningIn) {
    PosData data{std::make_unique<DemoBackend>(), clock};
    const auto shown = show(data);
    typeDigits(&window, QStringLiteral("1111"));
    typeDigits(&window, QStringLiteral("2222"));
    ASSERT_EQ(data.signIn().pinLockout().failures(), 2);
    typeDigits(&window, QStringLiteral("9416"));
    ASSERT_EQ(signedIn.size(), 1);
    EXPECT_EQ(signedIn[0].name(), QStringLiteral("Marta"));
    EXPECT_EQ(data.signIn().pinLockout().failures(), 0);
    EXPECT_TRUE(message().isEmpty());
}

TEST_F(PinScreenTest, AScreenShownWhileLockedCountsDownAtOnce) {
    PosData data{std::make_unique<DemoBackend>(), clock};
    for (int i = 0; i < 5; ++i) {
        data.signIn().registerPinFailure(PinPrompt::supervisor);
    }
    clock->advance(30'000);
    const auto shown = show(data);
    EXPECT_EQ(message(), QStringLiteral("Demasiados intentos. Espera 30 s."));
    typeDigits(&window, QStringLiteral("8052"));
    EXPECT_TRUE(signedIn.isEmpty());
}

// One check at a time: a PIN typed while another is checked must not start a second check (or a
// wrong one could be counted twice and a right one sign in over a failure).
TEST_F(PinScreenTest, APinTypedDuringACheckIsIgnored) {
    test::BackedModel<GatedPinBackend> day{clock};
    PosData& data = day.model;
    const auto shown = show(data);
    typeDigits(&window, QStringLiteral("1111"));
    EXPECT_TRUE(busyShown());
    typeDigits(&window, QStringLiteral("8052"));
    snap(QStringLiteral("pin-checking"));
    EXPECT_EQ(day.backend.asked(), QList<QString>{QStringLiteral("1111")});

    day.backend.release();
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !message().isEmpty(); }));
    EXPECT_EQ(message(), QStringLiteral("PIN incorrecto. Te quedan 4 intentos."));
    EXPECT_FALSE(busyShown());
    EXPECT_TRUE(signedIn.isEmpty());
}

// The failure is swallowed, so it leaves one line saying why, and never the PIN typed.
TEST_F(PinScreenTest, AFailedCheckCountsAsAWrongPin) {
    test::BackedModel<GatedPinBackend> day{clock};
    PosData& data = day.model;
    day.backend.setFailing(true);
    const auto shown = show(data);
    const test::CapturedWarnings log;
    typeDigits(&window, QStringLiteral("8052"));
    day.backend.release();
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !message().isEmpty(); }));
    EXPECT_EQ(message(), QStringLiteral("PIN incorrecto. Te quedan 4 intentos."));
    EXPECT_TRUE(signedIn.isEmpty());
    EXPECT_EQ(log.in(QStringLiteral("tepali.pos")),
              QStringList{QStringLiteral(
                  "The PIN check failed, counted as a wrong PIN: No se pudo comprobar el PIN")});
}

} // namespace
} // namespace tepali
