/*
 * Checks the grouping of tables by area on one small plan that mixes named areas with a table that
 * has none.
 */
#include "apps/tepali_pos/sale/tables/table_areas.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace tepali {
namespace {

TEST(TableAreasTest, AreasComeInTheOrderOfTheirFirstTable) {
    const QList<PosTable> tables{
        {QStringLiteral("1"), QStringLiteral("Mesa 1"), QStringLiteral("Salón")},
        {QStringLiteral("2"), QStringLiteral("Barra 1"), std::nullopt},
        {QStringLiteral("3"), QStringLiteral("Terraza 1"), QStringLiteral("Terraza")},
        {QStringLiteral("4"), QStringLiteral("Mesa 2"), QStringLiteral("Salón")},
    };
    QStringList shown;
    for (const TableArea& area : tablesByArea(tables)) {
        QStringList names;
        for (const PosTable& table : area.tables) {
            names.append(table.name);
        }
        // One string per area lets a single comparison check the order of the areas and of the
        // tables in each.
        shown.append(area.name + QStringLiteral(": ") + names.join(QStringLiteral(", ")));
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Salón: Mesa 1, Mesa 2"), QStringLiteral("Mesas: Barra 1"),
                                  QStringLiteral("Terraza: Terraza 1")}));
}

} // namespace
} // namespace tepali
