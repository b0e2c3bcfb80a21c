/*
 * Checks how a cash session's report is drawn and printed: the layout by width, the labels of
 * closed, open, refunded and uncounted sessions, the order of movements, the title of the printed
 * paper and the labels of its images. The view tests start from `closedFields`, change what the
 * case needs, pass the report to `show` and read labels back by object name. `show` deletes the
 * previous view, so pointers into it can't be used after another call. The printing tests start a
 * coroutine and wait for its done flag, while the last test calls `paperPieces` on hand-made
 * blocks.
 */
#include "apps/tepali_pos/cash/cash_report_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "tepali_ui/testing/widget_driver.h"
#include "apps/tepali_pos/common/paper_preview.h"
#include "apps/tepali_pos/cash/testing/cash_fixture.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali::test {
namespace {

// The time is local, so the expected texts hold in whatever time zone the test runs: `at(13, 9,
// 15)` reads "13/12 09:15".
QDateTime at(int day, int hour, int minute) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute));
}

/// A closed session: S/ 100.00 opening, S/ 20.00 cash sales, S/ 35.50 by card; counted as given.
CashReport::Fields closedFields(std::optional<Money> counted) {
    // Money counts hundredths: 10000 is S/ 100.00. The drawer should hold 10000 + 2000 = 12000,
    // which is why 12000 is the exact count in the tests; the 3550 by card never enters the
    // drawer. Fields left out, such as refunds and movements, keep their defaults and are set by
    // the tests that need them.
    return CashReport::Fields{
        .id = QStringLiteral("c1"),
        .isOpen = false,
        .openedByName = QStringLiteral("Marta"),
        .openedAt = at(13, 9, 15),
        .closedByName = QStringLiteral("Nora"),
        .closedAt = at(13, 23, 40),
        .openingCash = Money(10000),
        .cashSales = Money(2000),
        .salesLines = {{QStringLiteral("Tarjeta"), Money(3550)}},
        .countedCash = counted,
        .receipts = 4,
    };
}

// Shows the view in a window of its own, so a test can choose the exact width and build several
// views in turn. `textOf` and `lines` read the current view, so `show` must come first.
class CashReportViewTest : public CashScreenTest {
protected:
    CashReportView* show(CashReport report, int width = 900, QList<QWidget*> actions = {},
                         std::optional<QString> note = std::nullopt) {
        // The shared window would cover the view in the screenshots.
        window.hide();
        // Deleting a widget also takes it out of its parent and its layout, which leaves slot 0
        // free for the new view. On the first call `view` is null and this does nothing.
        delete view;
        view = new CashReportView(std::move(report), std::move(actions), std::move(note));
        // A widget holds one layout at a time, so the first call makes it and later calls reuse
        // it. The zero margins give the view the holder's full width, and the stretch takes the
        // height the view doesn't need.
        auto* column = qobject_cast<QVBoxLayout*>(holder.layout());
        if (!column) {
            column = new QVBoxLayout(&holder);
            column->setContentsMargins(0, 0, 0, 0);
            column->addStretch(1);
        }
        column->insertWidget(0, view);
        holder.resize(width, 1600);
        holder.show();
        WidgetDriver::settle();
        return view;
    }
    QString textOf(const QString& key) const { return childOf<QLabel>(*view, key).text(); }
    /// The labels of the lines of a card, top to bottom, the strong ones marked with "*".
    QStringList lines(const QString& card) const {
        QStringList found;
        // The search goes through nested widgets too, so the name prefix picks out the lines.
        // "linea-" is six characters long: "linea-Efectivo" gives "Efectivo", with "*" added when
        // its value is drawn at 18 pixels.
        for (QWidget* line : childOf<QWidget>(*view, card).findChildren<QWidget*>()) {
            if (line->objectName().startsWith(QStringLiteral("linea-"))) {
                const auto& value = childOf<QLabel>(*line, QStringLiteral("valor"));
                found.append(line->objectName().mid(6) + (value.font().pixelSize() == 18 ? "*" : ""));
            }
        }
        return found;
    }

    // Becomes the parent of the shown view and deletes it at the end of the test; `view` is just a
    // pointer to it.
    QWidget holder;
    CashReportView* view = nullptr;
};

// Tries the last narrow width and the first wide one, so a change from "at least" to "more than"
// 760 would fail here.
TEST_F(CashReportViewTest, FiguresAndCardsStandSideBySideFrom760Pixels) {
    const struct {
        int width;
        bool wide;
    } cases[] = {{759, false}, {760, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        show(CashReport(closedFields(Money(12000))), c.width);
        EXPECT_EQ(view->wide(), c.wide);
        const QList<QWidget*> tiles = view->findChildren<QWidget*>(QStringLiteral("cifra"));
        ASSERT_EQ(tiles.size(), 4);
        // Tiles run row by row. With two columns, tile 2 starts the second row and its y differs
        // from tile 0; with four columns all share one row. Tiles 0 and 1 share a row either way.
        EXPECT_EQ(tiles[0]->y() == tiles[2]->y(), c.wide) << "two columns make two rows of two";
        EXPECT_EQ(tiles[0]->y(), tiles[1]->y());
        const QWidget& cash = driver.find(QStringLiteral("tarjeta-efectivo"));
        const QWidget& sales = driver.find(QStringLiteral("tarjeta-ventas"));
        EXPECT_EQ(cash.y() == sales.y(), c.wide);
        if (c.wide) {
            EXPECT_EQ(cash.height(), sales.height());
            EXPECT_EQ(cash.width(), sales.width());
        }
        saveScreenshot(&holder, QStringLiteral("cash-report-") + QString::number(c.width));
    }
}

// Each count is set against the 12000 expected: 11500 is 500 short, "Faltan S/ 5.00", and 12200 is
// 200 over, "Sobran S/ 2.00". Without a count the color is the same as for an exact one, so the
// label has to tell the two apart.
TEST_F(CashReportViewTest, AClosedSessionTellsHowTheCountCameOut) {
    const struct {
        const char* name;
        std::optional<Money> counted;
        QString label;
        SettingsTone tone;
        QString figures;
    } cases[] = {
        {"exact", Money(12000), "Cuadra", SettingsTone::ok, "Esperado S/ 120.00 · Contado S/ 120.00"},
        {"short", Money(11500), "Faltan S/ 5.00", SettingsTone::problem,
         "Esperado S/ 120.00 · Contado S/ 115.00"},
        {"over", Money(12200), "Sobran S/ 2.00", SettingsTone::wait,
         "Esperado S/ 120.00 · Contado S/ 122.00"},
        {"never-counted", std::nullopt, "Sin conteo", SettingsTone::ok, "Esperado S/ 120.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(CashReport(closedFields(c.counted)));
        const auto& difference = driver.find<QLabel>(QStringLiteral("diferencia-cierre"));
        EXPECT_EQ(difference.text(), c.label);
        EXPECT_EQ(difference.palette().color(QPalette::WindowText), styleOf(c.tone).foreground);
        EXPECT_EQ(textOf(QStringLiteral("esperado-contado")), c.figures);
        // The trailing "*" asks for the strong style as well as the name. The line must be absent
        // when nothing was counted, since a value there would pass for a real count.
        EXPECT_EQ(lines(QStringLiteral("tarjeta-efectivo")).contains(QStringLiteral("Efectivo contado*")),
                  c.counted.has_value());
        saveScreenshot(&holder, QStringLiteral("cash-report-closed-") + QString::fromUtf8(c.name));
    }
}

TEST_F(CashReportViewTest, TheHeroNamesWhoOpenedAndWhoClosedWhenKnown) {
    CashReport::Fields unknownCloser = closedFields(Money(12000));
    // The closing time stays set, so this case shows that a time without a name isn't enough for
    // the "Cerró" text.
    unknownCloser.closedByName = std::nullopt;
    CashReport::Fields open = closedFields(std::nullopt);
    open.isOpen = true;
    open.closedByName = std::nullopt;
    open.closedAt = std::nullopt;
    const struct {
        const char* name;
        CashReport::Fields fields;
        QString lines;
    } cases[] = {
        {"closed", closedFields(Money(12000)), "Abrió Marta · 13/12 09:15  ·  Cerró Nora · 13/12 23:40"},
        {"closer unknown", unknownCloser, "Abrió Marta · 13/12 09:15"},
        {"open", open, "Abrió Marta · 13/12 09:15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(CashReport(c.fields));
        EXPECT_EQ(textOf(QStringLiteral("abrio")), c.lines);
    }
    // The view is still that of the last case, the open session. Its expected cash is read from
    // the top label, and the drawer card must not repeat it; `filter` matches part of a name, so a
    // strong "Efectivo esperado*" would be caught too.
    EXPECT_EQ(textOf(QStringLiteral("efectivo-esperado")), QStringLiteral("S/ 120.00"));
    EXPECT_TRUE(
        lines(QStringLiteral("tarjeta-efectivo")).filter(QStringLiteral("Efectivo esperado")).isEmpty());
}

TEST_F(CashReportViewTest, ARefundTurnsTotalSoldIntoALineBeforeTheNet) {
    // The count of 11000 is the usual 12000 less the 1000 refunded in cash. The 1500 refunded by
    // card leaves the drawer alone.
    CashReport::Fields refunded = closedFields(Money(11000));
    refunded.cashRefunds = Money(1000);
    refunded.refundLines = {{QStringLiteral("Tarjeta"), Money(1500)}};
    show(CashReport(closedFields(Money(12000))));
    EXPECT_EQ(lines(QStringLiteral("tarjeta-ventas")),
              (QStringList{"Efectivo", "Tarjeta", "Total vendido*"}));
    show(CashReport(refunded));
    // The strong mark moves from "Total vendido" to "Neto", so one line stays the card's result.
    EXPECT_EQ(lines(QStringLiteral("tarjeta-ventas")),
              (QStringList{"Efectivo", "Tarjeta", "Total vendido", "Devuelto en efectivo",
                           "Devuelto por Tarjeta", "Devoluciones", "Neto*"}));
    EXPECT_TRUE(
        lines(QStringLiteral("tarjeta-efectivo")).contains(QStringLiteral("Devoluciones en efectivo")));
}

TEST_F(CashReportViewTest, MovementsShowNewestFirst) {
    CashReport::Fields fields = closedFields(Money(12000));
    // Listed oldest first, so the view has to turn the list around. The second movement has no
    // time, and its detail must then go from "Salida" straight to the name.
    fields.movements = {
        {CashMovementKind::cashIn, Money(1000), QStringLiteral("Reposición de sencillo"),
         QStringLiteral("Marta"), at(13, 10, 0)},
        {CashMovementKind::cashOut, Money(2000), QStringLiteral("Pago a proveedor"), QStringLiteral("Nora"),
         std::nullopt},
    };
    show(CashReport(fields));
    QStringList titles;
    QStringList details;
    for (QWidget* row : view->findChildren<QWidget*>(QStringLiteral("movimiento"))) {
        QList<QLabel*> texts = row->findChildren<QLabel*>();
        titles.append(texts[0]->text());
        details.append(texts[1]->text());
    }
    EXPECT_EQ(titles, (QStringList{"Pago a proveedor", "Reposición de sencillo"}));
    EXPECT_EQ(details, (QStringList{"Salida · Nora", "Entrada · 13/12 10:00 · Marta"}));
}

TEST_F(CashReportViewTest, PrintingTitlesTheCloseOrTheRunningReport) {
    // Gives the model a session; the first case dereferences `cashSession()` and needs one to be
    // there.
    openCash();
    const PosWorker nora = worker(QStringLiteral("7539"));
    const struct {
        const char* name;
        CashReport report;
        QString title;
    } cases[] = {
        {"open", model->cash().reportOf(*model->cash().cashSession()), "Reporte de caja"},
        {"closed", CashReport(closedFields(Money(12000))), "Cierre de caja"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool done = false;
        markDone(printCashReportFrom(&window, model->printers(), c.report, nora), &done);
        EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return dialogShown<PaperPreviewDialog>(); }));
        EXPECT_EQ(driver.find<PaperPreviewDialog>().title(), c.title);
        saveScreenshot(&window, QStringLiteral("cash-report-preview-") + QString::fromUtf8(c.name));
        // Closing the preview lets the printing task end. Waiting for `done` keeps the flag alive
        // until the task has set it, and keeps this dialog from being taken for that of the next
        // case.
        driver.tap(driver.waitShown(QStringLiteral("cerrar-papel")));
        EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return done; }));
    }
}

// Calls `showPrintResult` directly with a result already marked as printed on "Caja", so no
// printer takes part. The message joins the given text and the printer's name, and no preview may
// open. The local `show` hides the fixture's method of that name.
TEST_F(CashReportViewTest, APrintOnPaperShowsOnlyTheMessage) {
    bool done = false;
    // Kept in a variable: a coroutine lambda's captures live in the lambda, not in its frame.
    const auto show = [&]() -> QCoro::Task<> {
        auto task =
            showPrintResult(&window, PrintResult::printed(QStringLiteral("Caja")),
                            QStringLiteral("Cierre de caja"), QStringLiteral("Cierre de caja impreso"));
        co_await std::move(task);
        done = true;
    };
    auto showing = show();
    EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return done; }));
    EXPECT_EQ(message(), QStringLiteral("Cierre de caja impreso en «Caja»"));
    EXPECT_FALSE(dialogShown<PaperPreviewDialog>());
}

TEST(PaperPiecesTest, ImagesAreNamedByTheirStandIn) {
    // At one bit a pixel, an image of 8 by 2 takes two bytes.
    const QByteArray bits(2, '\xff');
    const QList<PaperBlock> blocks{
        PaperTextBlock(QStringLiteral("TOTAL  S/ 20.00\n")),
        PaperImageBlock(8, 2, bits, QStringLiteral("[logo]")),
        PaperImageBlock(8, 2, bits, QStringLiteral("[firma]")),
        PaperImageBlock(8, 2, bits, QStringLiteral("[código QR]")),
    };
    const QList<PaperPiece> pieces = paperPieces(blocks);
    ASSERT_EQ(pieces.size(), 4);
    EXPECT_EQ(pieces[0].text, QStringLiteral("TOTAL  S/ 20.00\n"));
    EXPECT_FALSE(pieces[0].bits.has_value());
    QStringList labels;
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(pieces[i].width, 8);
        EXPECT_EQ(pieces[i].bits, bits);
        // A missing label becomes an empty entry, so the comparison below fails with a readable
        // list instead of reading an empty optional.
        labels.append(pieces[i].label.value_or(QString()));
    }
    EXPECT_EQ(labels, (QStringList{"Logo", "Firma", "Código QR"}));
}

} // namespace
} // namespace tepali::test
