/*
 * Checks `rowGrid` on five widths, among them 200, where two tiles of 95 fall under the minimum of
 * 150, and 0, where the tile width stops at zero.
 */
#include "apps/tepali_pos/sale/parts/tile_grid.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

TEST(RowGridTest, SharesTheWidthWithAtLeastTwoTiles) {
    const struct {
        int width;
        int gap;
        int minimum;
        RowGrid grid;
    } cases[] = {
        {600, 10, 150, {3, 193}}, {640, 10, 150, {4, 152}}, {200, 10, 150, {2, 95}},
        {0, 10, 150, {2, 0}},     {984, 12, 176, {5, 187}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rowGrid(c.width, c.gap, c.minimum), c.grid) << c.width;
    }
}

} // namespace
} // namespace tepali
