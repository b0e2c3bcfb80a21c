/*
 * Pins the text codes of permissions and base roles, and the default permissions each base role
 * starts with. The tests walk the enums through `valuesOf`, turn values into codes with `codeOf`
 * and read them back with `tryFromCode`. Expected counts, codes and sets are written out by hand,
 * so a new permission or a changed default set has to be entered here too.
 */
#include "tepali_core/staff/permissions.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

TEST(PermissionsTest, CodesAreTheStoredOnesAndReadBack) {
    ASSERT_EQ(valuesOf<Permission>().size(), 22);
    EXPECT_EQ(codeOf(Permission::productsView), QStringLiteral("productos.ver"));
    EXPECT_EQ(codeOf(Permission::paymentAlertsView), QStringLiteral("alertas.ver"));
    EXPECT_EQ(codeOf(Permission::discountsApply), QStringLiteral("descuentos.aplicar"));
    // A set folds equal codes into one, so its final size matches the count of permissions only if
    // no two share a code.
    QSet<QString> codes;
    for (const Permission permission : valuesOf<Permission>()) {
        codes.insert(codeOf(permission));
        EXPECT_EQ(tryFromCode<Permission>(codeOf(permission)), permission)
            << codeOf(permission).toStdString();
    }
    EXPECT_EQ(codes.size(), 22);
    // Reading a code is exact: other letter case or a leading space gives nothing, not the nearest
    // permission.
    EXPECT_EQ(tryFromCode<Permission>(QStringLiteral("CAJA.ABRIR")), std::nullopt);
    EXPECT_EQ(tryFromCode<Permission>(QStringLiteral(" caja.abrir")), std::nullopt);
}

TEST(PermissionsTest, RoleKeepsOnlyCodesThatNamePermissions) {
    // `caja.volar` names no permission, so it is dropped without an error and the role keeps just
    // the one that is known.
    const Role role =
        Role::fromCodes(QStringLiteral("Caja"), {QStringLiteral("caja.abrir"), QStringLiteral("caja.volar")});
    EXPECT_EQ(role.name(), QStringLiteral("Caja"));
    EXPECT_EQ(role.permissions(), PermissionSet{Permission::cashOpen});
}

TEST(PermissionsTest, BaseRolesGiveTheirDefaultSets) {
    EXPECT_EQ(defaultPermissions(BaseRole::owner).size(), 22);
    const PermissionSet admin = defaultPermissions(BaseRole::admin);
    // 22 permissions less the two refused below leave 20, so the size and the two absences
    // together fix the whole set.
    EXPECT_EQ(admin.size(), 20);
    EXPECT_FALSE(admin.contains(Permission::rolesManage));
    EXPECT_FALSE(admin.contains(Permission::auditView));
    EXPECT_EQ(defaultPermissions(BaseRole::cashier),
              (PermissionSet{Permission::productsView, Permission::productsAvailability,
                             Permission::ordersCreate, Permission::paymentsRegister, Permission::cashView,
                             Permission::cashOpen, Permission::cashClose, Permission::cashMovements,
                             Permission::paymentAlertsView, Permission::discountsApply}));
    EXPECT_EQ(defaultPermissions(BaseRole::waiter),
              (PermissionSet{Permission::productsView, Permission::ordersCreate}));
    EXPECT_EQ(defaultPermissions(BaseRole::kitchen), PermissionSet{Permission::kitchenOperate});
}

TEST(PermissionsTest, BaseRoleCodesAndLabels) {
    const struct {
        BaseRole role;
        const char* code;
        const char* label;
    } cases[] = {
        {BaseRole::owner, "owner", "Propietario"}, {BaseRole::admin, "admin", "Administrador"},
        {BaseRole::cashier, "cashier", "Cajero"},  {BaseRole::waiter, "waiter", "Mozo"},
        {BaseRole::kitchen, "kitchen", "Cocina"},
    };
    // Stops the test on a wrong count, because the loop below indexes `valuesOf` and `cases` by
    // the same position.
    ASSERT_EQ(valuesOf<BaseRole>().size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(valuesOf<BaseRole>()[i], cases[i].role);
        EXPECT_EQ(codeOf(cases[i].role), QString::fromUtf8(cases[i].code));
        EXPECT_EQ(labelOf(cases[i].role), QString::fromUtf8(cases[i].label));
        EXPECT_EQ(tryFromCode<BaseRole>(QString::fromUtf8(cases[i].code)), cases[i].role);
    }
    EXPECT_EQ(tryFromCode<BaseRole>(QStringLiteral("Owner")), std::nullopt);
    EXPECT_EQ(tryFromCode<BaseRole>(QString()), std::nullopt);
}

} // namespace
} // namespace tepali
