/*
 * Checks the waiter rule over a table of base roles and permission sets, asking both the static
 * rule and a worker built from the same values, and checks that `can` follows the permission set.
 */
#include "apps/tepali_pos/data/signin/pos_worker.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

// Waiter-like workers decide which devices ring for table orders; a cashier counted as a waiter
// would silence the cash desk's alarm.
TEST(PosWorkerTest, WhoWorksAsAWaiter) {
    const PermissionSet takesOrders{Permission::ordersCreate};
    const PermissionSet takesOrdersAndCharges{Permission::ordersCreate, Permission::paymentsRegister};
    // Several rows set the role against the permissions: a waiter with an empty set still counts,
    // and a cashier who only takes orders does not. Without a base role the permissions decide:
    // `ordersCreate` alone passes, while adding `paymentsRegister` or holding neither fails.
    const struct {
        std::optional<BaseRole> baseRole;
        PermissionSet permissions;
        bool waiterLike;
    } cases[] = {
        {BaseRole::waiter, {}, true},
        {BaseRole::waiter, defaultPermissions(BaseRole::waiter), true},
        {std::nullopt, takesOrders, true},
        {std::nullopt, takesOrdersAndCharges, false},
        {std::nullopt, {}, false},
        {BaseRole::cashier, takesOrders, false},
        {BaseRole::cashier, defaultPermissions(BaseRole::cashier), false},
        {BaseRole::admin, takesOrders, false},
        {BaseRole::owner, takesOrders, false},
        {BaseRole::kitchen, takesOrders, false},
    };
    for (const auto& each : cases) {
        const PosWorker worker(QStringLiteral("w1"), QStringLiteral("Ana"), QStringLiteral("Rol"),
                               each.permissions, each.baseRole);
        // The streamed text tells which base role failed; rows without one share the same label.
        EXPECT_EQ(PosWorker::waiterLike(each.baseRole, each.permissions), each.waiterLike)
            << (each.baseRole ? qPrintable(codeOf(*each.baseRole)) : "sin rol base");
        EXPECT_EQ(worker.isWaiter(), each.waiterLike);
    }
}

TEST(PosWorkerTest, CanOnlyWhatItsSetHolds) {
    const PosWorker worker(QStringLiteral("w1"), QStringLiteral("Ana"), QStringLiteral("Mozo"),
                           {Permission::ordersCreate}, BaseRole::waiter);
    // The answer comes from the set passed in; the waiter role adds nothing to it.
    EXPECT_TRUE(worker.can(Permission::ordersCreate));
    EXPECT_FALSE(worker.can(Permission::paymentsRegister));
}

} // namespace
} // namespace tepali
