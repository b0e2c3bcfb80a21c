#include "apps/tepali_pos/data/pos_data.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/pos_refusals.h"
#include "apps/tepali_pos/data/testing/open_demo_pos_data.h"
#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

using test::OpenDemoPosData;

// A screen that outlives the model must not be called back after start-up disposed of it.
TEST(PosDataTest, NoChangeIsHeardAfterDispose) {
    OpenDemoPosData model;
    int heard = 0;
    QObject::connect(&model, &PosData::changed, [&heard] { ++heard; });
    model.notifyChanged();
    EXPECT_EQ(heard, 1);

    model.dispose();
    EXPECT_TRUE(model.disposed());
    QSignalSpy spy(&model, &PosData::changed);
    model.notifyChanged();
    model.rememberWorker(
        PosWorker(QStringLiteral("w1"), QStringLiteral("Ana"), QStringLiteral("Mozo"), {}, std::nullopt));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(spy.count(), 0);
}

TEST(PosDataTest, NewIdsAreTimeOrderedUuids) {
    OpenDemoPosData model;
    const QString first = model.newId();
    const QString second = model.newId();
    static const QRegularExpression uuidV7(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    EXPECT_TRUE(uuidV7.match(first).hasMatch()) << qPrintable(first);
    EXPECT_LT(first, second);
}

// A refusal carries the table's sentence as it stands, named after the worker where it names one.
TEST(PosDataTest, RequireRaisesTheRefusalUnchanged) {
    const PosWorker waiter(QStringLiteral("w-delia"), QStringLiteral("Delia"), QStringLiteral("Mozo"),
                           defaultPermissions(BaseRole::waiter), BaseRole::waiter);
    EXPECT_NO_THROW(OpenDemoPosData::_require(waiter, Permission::ordersCreate, refusals::takeOrders()));
    try {
        OpenDemoPosData::_require(waiter, Permission::ordersVoid, refusals::voidNotAllowed(waiter.name()));
        FAIL() << "a waiter may not void";
    } catch (const PosActionException& refusal) {
        EXPECT_EQ(refusal.message(), QStringLiteral("Delia no tiene permiso para anular"));
    }
}

} // namespace
} // namespace tepali
