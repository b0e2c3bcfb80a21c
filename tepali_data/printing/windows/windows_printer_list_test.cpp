/*
 * Checks cleaning and ordering together on one mixed list of printer names.
 */
#include "tepali_data/printing/windows/windows_printer_list.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

TEST(WindowsPrinterList, RealPrintersFirstEachGroupByLowerCasedName) {
    const QStringList names{QStringLiteral("  POS-80 "),
                            QStringLiteral("pos-80"),
                            QStringLiteral("Microsoft Print to PDF"),
                            QStringLiteral("Fax"),
                            QStringLiteral("EPSON TM-T20"),
                            QStringLiteral("   "),
                            QStringLiteral("OneNote (Desktop)"),
                            QStringLiteral("bixolon")};
    // Eight names become six: "pos-80" repeats the trimmed "POS-80", and the blank one is dropped.
    // "bixolon" precedes "EPSON TM-T20" only because case is ignored; compared as written, the
    // capital E would come first.
    EXPECT_EQ(WindowsPrinterList::sorted(names),
              (QStringList{QStringLiteral("bixolon"), QStringLiteral("EPSON TM-T20"),
                           QStringLiteral("POS-80"), QStringLiteral("Fax"),
                           QStringLiteral("Microsoft Print to PDF"), QStringLiteral("OneNote (Desktop)")}));
}

} // namespace
} // namespace tepali
