#pragma once

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

/// Widget tests start from the kit's theme and fail on any Qt warning printed meanwhile (a style
/// sheet that does not parse, a layout that cannot hold its widgets).
class ThemedTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The theme installed before each test.
    virtual TepaliTheme theme() const { return TepaliTheme::light(); }

    /// The warnings printed so far.
    static QList<QString> warnings();
};

} // namespace tepali
