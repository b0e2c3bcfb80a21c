#pragma once

#include "apps/tepali_pos/common/pos_surface.h"
#include "tepali_ui/testing/theme_fixture.h"

namespace tepali {

/// Screen tests start from the point of sale's theme.
class PosThemedTest : public ThemedTest {
protected:
    TepaliTheme theme() const override { return posTheme(); }
};

} // namespace tepali
