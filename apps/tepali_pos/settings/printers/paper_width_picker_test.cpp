/*
 * Checks with simulated mouse clicks that the picker puts 80 mm first and reports a tap only when
 * it differs from the width last set.
 */
#include "apps/tepali_pos/settings/printers/paper_width_picker.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/testing/child_widget.h"

namespace tepali {
namespace {

class PaperWidthPickerTest : public PosThemedTest {};

TEST_F(PaperWidthPickerTest, ReportsOnlyAChangeOfWidth) {
    QList<PaperWidth> reported;
    PaperWidthPicker picker(PaperWidth::mm80);
    QObject::connect(&picker, &PaperWidthPicker::changed, [&](PaperWidth width) { reported.append(width); });
    picker.show();
    auto* wide = &test::childOf<QAbstractButton>(picker, QStringLiteral("papel-80"));
    auto* narrow = &test::childOf<QAbstractButton>(picker, QStringLiteral("papel-58"));
    EXPECT_LT(wide->mapTo(&picker, QPoint()).x(), narrow->mapTo(&picker, QPoint()).x())
        << "80 mm comes first";
    QTest::mouseClick(wide, Qt::LeftButton);
    EXPECT_TRUE(reported.isEmpty()) << "the selected width again is no change";
    QTest::mouseClick(narrow, Qt::LeftButton);
    // Plays the owner's part, as the picker does not take over the tapped width itself. Without
    // this call it would still hold 80 mm, and the last tap, on 80 mm, would go unreported.
    picker.setValue(PaperWidth::mm58);
    QTest::mouseClick(narrow, Qt::LeftButton);
    QTest::mouseClick(wide, Qt::LeftButton);
    EXPECT_EQ(reported, QList<PaperWidth>({PaperWidth::mm58, PaperWidth::mm80}));
}

} // namespace
} // namespace tepali
