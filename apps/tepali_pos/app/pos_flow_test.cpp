#include "apps/tepali_pos/app/pos_flow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "apps/tepali_pos/app/pos_home.h"
#include "apps/tepali_pos/data/demo_pos_data.h"
#include "apps/tepali_pos/qr_alarm/qr_alarm.h"
#include "apps/tepali_pos/testing/gated_pos_data.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/nav/app_shell.h"
#include "tepali_ui/parts/elided_label.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali {
namespace {

using test::typeDigits;

/// An alarm that only counts.
struct CountingAlarm : QrAlarm {
    void start() override { ++starts; }
    void stop() override { ++stops; }
    int starts = 0;
    int stops = 0;
};

class PosFlowTest : public PosThemedTest {
protected:
    /// Saves the window once its layouts have settled, as a person would see it.
    void snap(const QString& name) {
        QApplication::processEvents();
        saveScreenshot(&window, name);
    }

    void show(QSize size = {1280, 800}) {
        flow = new PosFlow(data, alarm);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(flow);
        window.resize(size);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    /// The shown control with that key (the two bars carry the same keys).
    template <typename T = QAbstractButton> T* shown(const QString& key) const {
        for (T* candidate : window.findChildren<T*>(key)) {
            if (candidate->isVisible()) {
                return candidate;
            }
        }
        return nullptr;
    }

    void tap(const QString& key) {
        QAbstractButton* button = shown(key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    PosHome* home() const { return qobject_cast<PosHome*>(flow->page()); }
    bool onPinScreen() const { return qobject_cast<PinScreen*>(flow->page()) != nullptr; }

    /// The title of the destination shown.
    QString shownDestination() const {
        // The sale screen shows no title: its page stands for it.
        if (shown<QWidget>(QStringLiteral("pagina-home")) != nullptr) {
            return label(TepaliDestination::home);
        }
        QLabel* title = shown<QLabel>(QStringLiteral("titulo-destino"));
        return title ? title->text() : QString();
    }

    // Still, so that the lockout's countdown reads the same however long a step takes.
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC));
    DemoPosData data{clock};
    CountingAlarm alarm;
    QWidget window;
    PosFlow* flow = nullptr;
};

TEST_F(PosFlowTest, SignInSwitchDestinationsAndSignInAgainAtTheSale) {
    show();
    EXPECT_TRUE(onPinScreen());
    snap(QStringLiteral("flow-pin"));

    typeDigits(&window, QStringLiteral("8052"));
    ASSERT_NE(home(), nullptr);
    ASSERT_TRUE(data.worker());
    EXPECT_EQ(data.worker()->name(), QStringLiteral("Delia")) << "the sign-in is remembered by the model";
    EXPECT_EQ(shownDestination(), QStringLiteral("Ventas"));
    snap(QStringLiteral("home-1280x800"));

    // Every destination keeps its page while another is shown.
    QList<QPointer<QWidget>> firstPages;
    for (TepaliDestination destination : allDestinations()) {
        tap(navKey(destination));
        // The settings' heading spells out what its short label abbreviates.
        EXPECT_EQ(shownDestination(), destination == TepaliDestination::settings
                                          ? QStringLiteral("Configuración")
                                          : label(destination));
        firstPages.append(shown<QWidget>(QStringLiteral("pagina-") + navKey(destination).mid(4)));
    }
    snap(QStringLiteral("home-settings"));
    tap(QStringLiteral("nav-receipts"));
    EXPECT_EQ(shown<QWidget>(QStringLiteral("pagina-receipts")), firstPages[1]);
    tap(QStringLiteral("nav-shift"));
    EXPECT_EQ(shownDestination(), QStringLiteral("Turno"));

    tap(QStringLiteral("boton-trabajador"));
    EXPECT_TRUE(onPinScreen());
    QTest::qWait(0);
    for (const QPointer<QWidget>& page : firstPages) {
        EXPECT_TRUE(page.isNull()) << "switching the worker removes the home with its screens";
    }
    typeDigits(&window, QStringLiteral("9416"));
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(data.worker()->name(), QStringLiteral("Marta"));
    EXPECT_EQ(home()->destination(), TepaliDestination::home);
    EXPECT_EQ(shownDestination(), QStringLiteral("Ventas"));
    EXPECT_EQ(alarm.starts, 0);
}

TEST_F(PosFlowTest, ANarrowWindowSwitchesWorkerFromTheSettings) {
    show({599, 800});
    typeDigits(&window, QStringLiteral("8052"));
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(shown(QStringLiteral("boton-trabajador")), nullptr);
    snap(QStringLiteral("home-599"));
    tap(QStringLiteral("nav-settings"));
    snap(QStringLiteral("home-599-settings"));
    tap(QStringLiteral("cambiar-trabajador"));
    EXPECT_TRUE(onPinScreen());
}

// The lockout belongs to the device, not to the PIN screen: a lock that a supervisor prompt ran into
// while Delia was signed in still holds on the PIN screen shown after the switch.
TEST_F(PosFlowTest, TheLockSurvivesAWorkerSwitch) {
    show();
    typeDigits(&window, QStringLiteral("8052"));
    for (int i = 0; i < 5; ++i) {
        data.registerPinFailure(PinPrompt::supervisor);
    }
    tap(QStringLiteral("boton-trabajador"));
    ASSERT_TRUE(onPinScreen());
    EXPECT_EQ(shown<QLabel>(QStringLiteral("pin-error"))->text(),
              QStringLiteral("Demasiados intentos. Espera 1 min."));
    typeDigits(&window, QStringLiteral("8052"));
    EXPECT_TRUE(onPinScreen());
    snap(QStringLiteral("flow-locked-after-switch"));
}

// The worker button at the widths where it changes: none under 600 (the bottom bar has no room),
// the initial alone under 1000, the name and the role from 1000.
TEST_F(PosFlowTest, WorkerButtonFollowsTheWindowWidth) {
    show();
    typeDigits(&window, QStringLiteral("8052"));
    struct Case {
        int width;
        bool button;
        bool name;
    };
    for (const Case& c : {Case{599, false, false}, Case{999, true, false}, Case{1000, true, true}}) {
        window.resize(c.width, 800);
        QApplication::processEvents();
        SCOPED_TRACE(c.width);
        QAbstractButton* button = shown(QStringLiteral("boton-trabajador"));
        ASSERT_EQ(button != nullptr, c.button);
        snap(QStringLiteral("home-%1").arg(c.width));
        if (!button) {
            continue;
        }
        EXPECT_EQ(button->toolTip(), QStringLiteral("Cambiar trabajador: Delia"));
        EXPECT_EQ(shown<QLabel>(QStringLiteral("inicial-trabajador"))->text(), QStringLiteral("D"));
        EXPECT_EQ(shown<QWidget>(QStringLiteral("nombre-trabajador")) != nullptr, c.name);
        EXPECT_EQ(shown<QWidget>(QStringLiteral("rol-trabajador")) != nullptr, c.name);
        if (c.name) {
            EXPECT_EQ(shown<ElidedLabel>(QStringLiteral("nombre-trabajador"))->text(),
                      QStringLiteral("Delia"));
            EXPECT_EQ(shown<ElidedLabel>(QStringLiteral("rol-trabajador"))->text(), QStringLiteral("Mozo"));
        }
        EXPECT_LE(button->geometry().right(), button->parentWidget()->width() - 16)
            << "the button stays inside the bar";
    }
}

} // namespace
} // namespace tepali
