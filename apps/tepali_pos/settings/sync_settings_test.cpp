// The sync section of a linked device on the test backend: what its tile, banners and times read as
// the model pulls, uploads and fails.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/testing/linked_pos.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/settings/settings_screen.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_ui/widgets/settings_status.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

using test::awaitTask;
using test::Fault;
using test::LinkedBusiness;
using test::LinkedPos;

// Request paths that the cases slow down or drop: a dropped kProducts shows up as the
// configuration error, a dropped kOpsPull as the operations error, and a slow kPush keeps sales
// waiting.
const QString kProducts = QStringLiteral("/rest/v1/products");
const QString kOpsPull = QStringLiteral("/rest/v1/rpc/sync_pull_ops");
const QString kPush = QStringLiteral("/rest/v1/rpc/sync_push");
// The text both pulls are expected to report when their requests are dropped; being equal is what
// lets the two merge into one banner.
const QString kOffline = QStringLiteral("Sin internet: se usan los datos guardados en este equipo");

/// 14/12/2026 09:15, local time.
QDateTime morning() {
    return QDateTime(QDate(2026, 12, 14), QTime(9, 15));
}

// Puts the whole settings screen over a linked device and its test server. Members are built in
// declaration order, and that order matters: the clock is set before the device exists, the model
// comes from the started device, and the driver takes a window that is already built.
class SyncSettingsTest : public PosThemedTest {
protected:
    void SetUp() override {
        PosThemedTest::SetUp();
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        screen = new SettingsScreen(model, LinkedPos::admin(), [] {});
        // The layout makes the window the parent of the screen; deleting the screen first in
        // TearDown detaches it, so the window does not delete it twice.
        column->addWidget(screen);
        window.resize(1280, 800);
        window.show();
        driver.settle();
    }
    void TearDown() override {
        // The screen goes while the model it was given still exists, and before the base fixture
        // is torn down.
        delete screen;
        PosThemedTest::TearDown();
    }

    void openSync() {
        // Lets pending work finish first, so the tile is looked for in a settled window.
        driver.settle();
        driver.tap(QStringLiteral("seccion-sync"));
    }
    QString tileStatus() const {
        // The status is read from the accessible name, and an empty string means that it isn't on
        // show.
        const QString key = QStringLiteral("estado-sync");
        return driver.isShown(key) ? driver.find(key).accessibleName() : QString();
    }
    QStringList banners() const {
        QStringList texts;
        for (SettingsBanner* banner : window.findChildren<SettingsBanner*>()) {
            // Only visible banners directly inside the sync body count, recognised by the object
            // name that SyncSectionBody sets; banners of other sections are left out.
            if (banner->isVisible() && banner->parent() != nullptr &&
                banner->parentWidget()->objectName() == QStringLiteral("seccion-sincronizacion")) {
                const QLabel* text = banner->findChild<QLabel*>();
                texts.append(text ? text->text() : QString());
            }
        }
        return texts;
    }
    /// The value shown beside the visible label `name`.
    QString rowValue(const QString& name) const {
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == name) {
                // The value is taken as the label that follows `name` among the labels of the same
                // parent, so this depends on the card creating each value right after its name. A
                // missing name, or one with nothing after it, gives an empty string.
                const QList<QLabel*> row = label->parentWidget()->findChildren<QLabel*>();
                const qsizetype at = row.indexOf(label);
                return at + 1 < row.size() ? row.at(at + 1)->text() : QString();
            }
        }
        return QString();
    }
    // Looked up on each call, so no reference is kept across a redraw.
    QAbstractButton& syncButton() const {
        return driver.find<QAbstractButton>(QStringLiteral("sincronizar-ahora"));
    }

    LinkedBusiness business;
    // The device's morning: set before it signs in, so the sessions are issued in the same day.
    bool atMorning = (business.clock->set(morning()), true);
    LinkedPos device{business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A")};
    PosData& model = device.start();
    QWidget window;
    SettingsScreen* screen = nullptr;
    test::WidgetDriver driver{&window};
};

TEST_F(SyncSettingsTest, OnlyALinkedDeviceOffersTheSectionAndItsButtonPullsEverything) {
    openSync();
    // None of the three times is set yet, so the status falls through to its never-synced wording.
    EXPECT_EQ(tileStatus(), QStringLiteral("Aún sin sincronizar"));
    for (const char* step : {"Carta y trabajadores", "Mesas y caja de los demás equipos", "Ventas subidas"}) {
        EXPECT_EQ(rowValue(QString::fromUtf8(step)), QStringLiteral("Nunca")) << step;
    }

    // The menu's answer takes a while, so the pull is seen under way.
    business.server.addFault({kProducts, Fault::delay(800)});
    syncButton().click();
    // The delayed answer holds the refresh open long enough to catch the disabled button; without
    // it the pull could end before it was seen.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([this] {
        return driver.isShown(QStringLiteral("sincronizar-ahora")) && !syncButton().isEnabled();
    })) << "the pull is under way";
    EXPECT_EQ(syncButton().text(), QStringLiteral("Sincronizando…"));
    EXPECT_EQ(tileStatus(), QStringLiteral("Sincronizando…"));
    // Two conditions are needed because the configuration and the operations are pulled
    // separately, and the end of one doesn't prove the other.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([this] {
        return !device.backend().configPull().refreshing() && device.backend().operationsSync().opsPulledAt();
    }));
    // The model is ready, but the screen still has to catch up before its texts are read.
    driver.settle();

    EXPECT_TRUE(syncButton().isEnabled());
    EXPECT_EQ(syncButton().text(), QStringLiteral("Sincronizar ahora"));
    // The clock still stands at 09:15 on the same day, so the short form has no date.
    EXPECT_EQ(tileStatus(), QStringLiteral("Al día · 09:15"));
    EXPECT_EQ(rowValue(QStringLiteral("Carta y trabajadores")), QStringLiteral("14/12/2026 09:15"));
    EXPECT_EQ(rowValue(QStringLiteral("Mesas y caja de los demás equipos")),
              QStringLiteral("14/12/2026 09:15"));
    EXPECT_EQ(banners(), QStringList{QStringLiteral("Todo está al día con el servidor")});
    EXPECT_EQ(rowValue(QStringLiteral("Pedidos por QR")),
              QStringLiteral("Apagados (se activan en el Back Office)"));
    // Rosa runs a business without waiters and handles its deliveries: both kinds sound for her.
    EXPECT_EQ(rowValue(QStringLiteral("En este equipo suenan")),
              QStringLiteral("Los dos: pedidos de las mesas y de delivery"));
    saveScreenshot(&window, QStringLiteral("settings-linked-sync"));
}

TEST_F(SyncSettingsTest, SalesWaitingForTheServerAreCounted) {
    // A first pull and upload are completed before the server is slowed, so the later count comes
    // from the sales saved below.
    awaitTask(model.refresh());
    awaitTask(device.backend().uploads().uploadPending());
    business.server.addFault({kPush, Fault::delay(1500), 0, 10});
    // Two tickets on two tables are saved while uploads are slow, which leaves work waiting.
    awaitTask(model.tickets().saveToTable(device.ticketOn(QStringLiteral("t-1"), LinkedBusiness::tableOne),
                                          LinkedPos::admin()));
    awaitTask(model.tickets().saveToTable(device.ticketOn(QStringLiteral("t-2"), LinkedBusiness::tableTwo),
                                          LinkedPos::admin()));
    openSync();

    // Only a count above zero is required; the number itself is read from the model, so the case
    // doesn't depend on how many uploads a ticket makes.
    ASSERT_GT(device.backend().uploads().pendingUploads(), 0);
    const QString waiting = QString::number(device.backend().uploads().pendingUploads());
    EXPECT_EQ(tileStatus(), waiting + QStringLiteral(" por subir"));
    EXPECT_EQ(banners(),
              QStringList{QStringLiteral("Quedan ") + waiting + QStringLiteral(" por subir al servidor")});
    EXPECT_EQ(rowValue(QStringLiteral("Por subir al servidor")), waiting);

    business.server.clearFaults();
    // The clock moves 60,000 ms, from 09:15 to 09:16, so the new upload can be told from the
    // earlier one.
    business.clock->advance(60'000);
    awaitTask(device.backend().uploads().uploadPending());
    driver.settle();
    EXPECT_EQ(device.backend().uploads().pendingUploads(), 0);
    // The tile shows the latest of the three times, which is now the upload's.
    EXPECT_EQ(tileStatus(), QStringLiteral("Al día · 09:16"));
    EXPECT_EQ(rowValue(QStringLiteral("Ventas subidas")), QStringLiteral("14/12/2026 09:16"));
}

TEST_F(SyncSettingsTest, TheSameFailureOfBothPullsGivesOneBanner) {
    // A good pull at 09:15 comes first, so there is a time that the failure must leave alone.
    awaitTask(model.refresh());
    business.clock->advance(60'000);
    business.server.addFault({kProducts, Fault::drop(), 0, 10});
    business.server.addFault({kOpsPull, Fault::drop(), 0, 10});
    openSync();

    syncButton().click();
    // The operations error is waited for as well, since the end of the configuration pull alone
    // would not show that both had failed.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([this] {
        return !device.backend().configPull().refreshing() && device.backend().operationsSync().opsError();
    }));
    driver.settle();

    // Both errors are checked at the source, so the single banner below is known to come from
    // merging two and not from one pull having succeeded.
    EXPECT_EQ(device.backend().configPull().configError(), kOffline);
    EXPECT_EQ(device.backend().operationsSync().opsError(), kOffline);
    EXPECT_EQ(tileStatus(), QStringLiteral("Hay un problema"));
    EXPECT_EQ(banners(), QStringList{kOffline});
    EXPECT_EQ(rowValue(QStringLiteral("Carta y trabajadores")), QStringLiteral("14/12/2026 09:15"))
        << "the last good pull stays";
    saveScreenshot(&window, QStringLiteral("settings-linked-sync-problem"));

    business.server.clearFaults();
    // The same button retries; success must clear both errors and move the time on to 09:16.
    syncButton().click();
    ASSERT_TRUE(test::WidgetDriver::waitUntil([this] {
        return !device.backend().configPull().refreshing() && !device.backend().operationsSync().opsError();
    }));
    driver.settle();
    EXPECT_EQ(tileStatus(), QStringLiteral("Al día · 09:16"));
    EXPECT_EQ(banners(), QStringList{QStringLiteral("Todo está al día con el servidor")});
}

} // namespace
} // namespace tepali
