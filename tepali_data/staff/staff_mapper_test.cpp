/*
 * Checks how mirrored rows become staff: who is kept, in what order, and which rows stop the
 * build. Small helpers make valid rows, and each test changes just the keys it is about, so a
 * result can be traced to one difference.
 */
#include "tepali_data/staff/staff_mapper.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

// Workers go in before roles although the build reads roles first; it asks for rows by table name,
// so this order has no effect.
MirrorTables staffMirror(QList<Json> roles, QList<Json> workers) {
    MirrorTables tables;
    tables.append("workers", std::move(workers));
    tables.append("roles", std::move(roles));
    return tables;
}

// `extra` overwrites keys of the valid row, so {"role_id", "r9"} moves the worker to another role
// and leaves the rest intact.
Json staffWorker(const char* id, const char* name, Json extra = Json::object()) {
    Json row = {{"id", id}, {"name", name}, {"role_id", "r1"}, {"pin_hash", "$2a$10$x"}};
    row.update(extra);
    return row;
}

// "no.existe" is a code without a permission: it must vanish from the role without failing the
// build.
const Json cashier = {
    {"id", "r1"},
    {"name", "Caja"},
    {"permissions", Json::array({"cobros.registrar", "no.existe", "caja.abrir"})},
    {"base_role", "cashier"},
};

TEST(StaffMapperTest, BuildsActiveWorkersOfKnownRolesSortedByName) {
    const QList<StaffCredential> staff = StaffMapper::build(staffMirror(
        {cashier, {{"id", "r2"}, {"name", "Ayudante"}, {"base_role", "jefe"}}},
        {staffWorker("w1", "rosa"), staffWorker("w2", "Luis", {{"active", nullptr}}),
         staffWorker("w3", "Ana", {{"active", false}}), staffWorker("w4", "Beto", {{"role_id", "r9"}}),
         staffWorker("w5", "Zoe", {{"role_id", "r2"}})}));
    // Of five workers, w3 is inactive and w4 names the role r9, which has no row; w2 stays because
    // null is not false.
    ASSERT_EQ(staff.size(), 3);
    // Code units put capitals before small letters, so the order is Luis, Zoe, rosa.
    EXPECT_EQ(staff[0].id(), "w2");
    EXPECT_EQ(staff[1].id(), "w5");
    EXPECT_EQ(staff[2].id(), "w1");
    EXPECT_EQ(staff[0].role(), Role("Caja", {Permission::paymentsRegister, Permission::cashOpen}));
    EXPECT_EQ(staff[0].baseRole(), BaseRole::cashier);
    EXPECT_EQ(staff[0].pinHash(), "$2a$10$x");
    // The row of r2 has no "permissions" key at all, which reads as none.
    EXPECT_TRUE(staff[1].role().permissions().isEmpty());
    EXPECT_EQ(staff[1].baseRole(), std::nullopt);
}

TEST(StaffMapperTest, ALaterRoleRowOfTheSameIdReplacesTheEarlier) {
    const QList<StaffCredential> staff = StaffMapper::build(staffMirror(
        {cashier, {{"id", "r1"}, {"name", "Mozo"}, {"base_role", "waiter"}}}, {staffWorker("w1", "Ana")}));
    // Both role rows share the id r1, yet the worker appears once, with the second row's name and
    // base role.
    ASSERT_EQ(staff.size(), 1);
    EXPECT_EQ(staff[0].role().name(), "Mozo");
    EXPECT_EQ(staff[0].baseRole(), BaseRole::waiter);
}

TEST(StaffMapperTest, MistypedRowsFailTheLoad) {
    // Each case breaks one key, and the message must name that key. The role cases need no
    // workers, since roles are read even when nobody holds them.
    const std::pair<MirrorTables, const char*> cases[] = {
        {staffMirror({{{"id", "r1"}}}, {}), "«name» no es válido en una fila del personal"},
        {staffMirror({{{"id", 1}, {"name", "Caja"}}}, {}), "«id» no es válido en una fila del personal"},
        {staffMirror({{{"id", "r1"}, {"name", "Caja"}, {"permissions", "caja.abrir"}}}, {}),
         "«permissions» no es válido en una fila del personal"},
        {staffMirror({{{"id", "r1"}, {"name", "Caja"}, {"permissions", Json::array({"caja.abrir", 3})}}}, {}),
         "«permissions» no es válido en una fila del personal"},
        {staffMirror({cashier}, {staffWorker("w1", "Ana", {{"pin_hash", nullptr}})}),
         "«pin_hash» no es válido en una fila del personal"},
        {staffMirror({cashier}, {{{"id", "w1"}, {"name", "Ana"}, {"role_id", "r1"}}}),
         "«pin_hash» no es válido en una fila del personal"},
    };
    for (const auto& [tables, message] : cases) {
        try {
            StaffMapper::build(tables);
            // Reached only when the build returns without throwing.
            ADD_FAILURE() << message;
        } catch (const JsonTypeError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(message));
        }
    }
    // A skipped worker is never read, so its broken keys do not matter.
    EXPECT_TRUE(StaffMapper::build(staffMirror({cashier}, {{{"id", 5}, {"active", false}}})).isEmpty());
}

} // namespace
} // namespace tepali
