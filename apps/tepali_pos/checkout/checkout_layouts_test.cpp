/*
 * Tests the checkout sheet as the cashier meets it, by opening it in a test window, tapping or
 * typing, and reading what the widgets show. Nearly all the tests share a fixture whose open()
 * builds a sheet for a window size and whose `answer` holds the sheet's result, so a loop over
 * cases rejects the open sheet before it opens the next one and clears `answer` where a later case
 * reads it. The checks cover which layout a size gets, what stays still or in view through a
 * change, keyboard handling, and that a refresh reuses the widgets already made.
 */
#include "apps/tepali_pos/checkout/parts/method_tiles.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QImage>
#include <QKeySequence>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "apps/tepali_pos/checkout/parts/payment_lines.h"
#include "apps/tepali_pos/checkout/parts/quick_cash.h"
#include "apps/tepali_pos/checkout/parts/yape_cards.h"
#include "apps/tepali_pos/checkout/testing/checkout_fixture.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/widgets/pos_dot.h"
#include "tepali_ui/testing/screen_checks.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali::test {
namespace {

// Rows are evened out rather than filled to the brim: once the number of rows is known, the fewest
// columns that still hold the tiles in that many rows are used, which makes each tile wider.
TEST(TileGridTest, FillsRowsOfEqualWidth) {
    const struct {
        int width, count, leastPerRow, columns, tileWidth;
    } cases[] = {
        {440, 5, 1, 3, 141}, // four fit, two rows, so three columns
        {440, 1, 1, 1, 440}, // one method as wide as the pane
        {440, 4, 1, 4, 104},
        {60, 3, 1, 1, 60}, // narrower than one tile: still one column
        // A phone's sheet: three to a row where two would fit.
        {312, 5, 3, 3, 98},
        {312, 4, 3, 2, 152}, // two rows of two rather than three and one
        {312, 2, 3, 2, 152},
        {600, 5, 3, 5, 113}, // a wider narrow sheet fits more
    };
    for (const auto& c : cases) {
        // The expected widths follow from a gap of 8 between columns, rounded down: 440 in three
        // columns gives (440 - 2 * 8) / 3 = 141, and 312 in two gives (312 - 8) / 2 = 152.
        const TileGrid grid = tileGrid(c.width, c.count, c.leastPerRow);
        EXPECT_EQ(grid.columns, c.columns) << c.width << " / " << c.count;
        EXPECT_EQ(grid.tileWidth, c.tileWidth) << c.width << " / " << c.count;
    }
}

/// Whether the whole of `widget` lies inside every widget around it, up to its window: nothing of it is
/// cut off by a scrolled view, the sheet's card or the window.
bool whollyShown(const QWidget* widget) {
    // The climb starts at the parent, and each ancestor is asked in its own coordinates, so a
    // widget cut by an outer view fails even when its nearest parent holds it whole.
    for (const QWidget* around = widget->parentWidget(); around; around = around->parentWidget()) {
        if (!around->rect().contains(QRect(widget->mapTo(around, QPoint(0, 0)), widget->size()))) {
            return false;
        }
        // A window may itself have a parent widget, but that one does not clip it, so the climb
        // ends here.
        if (around->isWindow()) {
            break;
        }
    }
    return true;
}

class CheckoutLayoutsTest : public CheckoutSheetTest {
protected:
    /// The total due as the sheet shows it: in the summary pane of the wide form, in the header of the
    /// narrow one.
    QWidget* shownTotal(const QString& total) const {
        // In the wide form the widget is found by its name and `total` is not compared; the text
        // matters only for the narrow header, whose label is looked up by what it shows.
        const QString summary = QStringLiteral("total-a-cobrar");
        if (driver.isShown(summary)) {
            return &driver.find(summary);
        }
        for (QLabel* label : sheet().findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == total) {
                return label;
            }
        }
        // Throwing rather than returning null lets callers use the result without a check, and the
        // message names the figure that was looked for.
        throw WidgetNotFound("No label shows the total " + total.toStdString());
    }
    // Reads the texts in the order findChildren yields them, so a caller that compares the whole
    // list checks the order of the offers too. Hidden buttons are left out.
    QStringList quickCash() const {
        QStringList labels;
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            if (button->objectName().startsWith(QStringLiteral("rapido-")) && button->isVisible()) {
                labels.append(button->text());
            }
        }
        return labels;
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // With nothing focused the key goes to the sheet itself, which is how a digit typed before
        // any field is chosen gets its chance to reach the received cash.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &sheet();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        driver.settle();
    }
};

// The wide form needs both sides at once: 720 x 500 is the smallest window that gets it, and one
// pixel less in either direction gives the narrow form.
TEST_F(CheckoutLayoutsTest, TheWindowSizeChoosesTheLayout) {
    const struct {
        QSize window;
        bool wide;
    } cases[] = {{{720, 500}, true},
                 {{719, 500}, false},
                 {{720, 499}, false},
                 {{1280, 800}, true},
                 {{390, 844}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.width());
        open(sheetFor(Money(3750)), c.window);
        EXPECT_EQ(sheet().wide(), c.wide);
        EXPECT_EQ(driver.isShown(QStringLiteral("total-a-cobrar")), c.wide)
            << "the summary pane is the wide form's";
        // The keyboard hint is made only while the wide form is built, so it must be found there
        // and be absent from the narrow form. The visible labels are searched by text.
        bool hint = false;
        for (QLabel* label : window.findChildren<QLabel*>()) {
            hint |= label->isVisible() &&
                    label->text() ==
                        QStringLiteral("Escribe lo recibido con el teclado · Enter cobra · Esc cierra");
        }
        EXPECT_EQ(hint, c.wide);
        // Both forms show the change from the start, because cash is the method chosen when the
        // sheet opens.
        EXPECT_TRUE(driver.isShown(QStringLiteral("vuelto")));
        saveScreenshot(&window, QStringLiteral("cobro-%1x%2").arg(c.window.width()).arg(c.window.height()));
        sheet().reject();
        driver.settle();
    }
}

// Below AdaptiveSheet::kTallFrom the header, the body and the bottom bar share one scroll area;
// from that height on, only the body scrolls. The two heights stand on either side of the limit.
TEST_F(CheckoutLayoutsTest, AShortWindowScrollsTheWholeNarrowSheet) {
    const struct {
        int height;
        bool buttonScrolls;
    } cases[] = {{480, true}, {500, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        open(sheetFor(Money(3900)), {390, c.height});
        bool inScroll = false;
        // The climb from the main button meets a scroll area only when the bar was put inside the
        // scrolled content, so this tells the two arrangements apart without knowing their
        // widgets.
        for (QWidget* w = &driver.find(QStringLiteral("cobrar")); w; w = w->parentWidget()) {
            inScroll |= qobject_cast<QScrollArea*>(w) != nullptr;
        }
        EXPECT_EQ(inScroll, c.buttonScrolls) << "the bottom bar stays put only on a tall enough window";
        sheet().reject();
        driver.settle();
    }
}

TEST_F(CheckoutLayoutsTest, ARefusalKeepsTheSheetsSizeAndItsControlsInView) {
    const QSize sizes[] = {{1280, 800}, {800, 600}, {420, 860}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        open(sheetFor(Money(3900)), size);
        driver.tap(QStringLiteral("comprobante-factura"));
        const QWidget& card = driver.find(QStringLiteral("hoja-adaptable"));
        // Taken after the document is chosen and before the first refusal, so that a difference in
        // height or position can come only from the refusal.
        const QRect opened = card.geometry();
        const struct {
            std::function<void()> refuse;
            QString message;
        } refusals[] = {
            {[this] { driver.tap(QStringLiteral("cobrar")); },
             QStringLiteral("La factura necesita el RUC del cliente")},
            {[this] {
                 // The invoice still has no customer at this point, yet the expected message is
                 // about the amount: an empty received cash is reported ahead of the missing RUC.
                 type(QStringLiteral("recibido"), QString());
                 driver.tap(QStringLiteral("cobrar"));
             },
             QStringLiteral("Escribe el importe recibido")},
        };
        for (const auto& refusal : refusals) {
            refusal.refuse();
            // Stops the test here on a wrong message, since the checks below presume that the
            // refusal is on show.
            ASSERT_EQ(message(), refusal.message);
            EXPECT_EQ(card.height(), opened.height()) << refusal.message.toStdString();
            EXPECT_EQ(card.y(), opened.y()) << refusal.message.toStdString();
            for (const QWidget* control :
                 {shownTotal(QStringLiteral("S/ 39.00")), &driver.find(QStringLiteral("cobrar")),
                  &driver.find(QStringLiteral("mensaje-cobro"))}) {
                EXPECT_TRUE(whollyShown(control))
                    << control->objectName().toStdString() << " after " << refusal.message.toStdString();
            }
            // On a short window the room kept for the discount lines may leave the customer's button
            // under the fold of its column: nothing else cuts it, and a scroll reaches it whole.
            QWidget& customer = driver.find(QStringLiteral("agregar-cliente"));
            driver.reach(customer);
            EXPECT_TRUE(whollyShown(&customer)) << "agregar-cliente after " << refusal.message.toStdString();
            // Reaching the customer's button may have scrolled its column, so the total is brought
            // back before the next refusal checks it where it stands.
            driver.reach(*shownTotal(QStringLiteral("S/ 39.00")));
        }
        saveScreenshot(&window, QStringLiteral("cobro-rechazo-%1x%2").arg(size.width()).arg(size.height()));
        sheet().reject();
        driver.settle();
    }
}

// The received cash goes with the cash and comes back with it. On a phone what follows it (the
// document chips) closes up or makes room, and nothing above it moves, not even with the body
// scrolled to its end, where a shorter body would otherwise scroll the tiles down under the finger;
// a wider window keeps the method's room, and nothing moves at all.
TEST_F(CheckoutLayoutsTest, ChangingTheMethodMovesOnlyWhatFollowsTheCash) {
    const struct {
        QSize size;
        bool chipsFollowTheCash;
    } cases[] = {{{1280, 800}, false}, {{800, 600}, false}, {{420, 800}, true}, {{360, 640}, true}};
    for (const auto& [size, chipsFollowTheCash] : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        open(sheetFor(Money(3750)), size);
        // Measured against the sheet rather than the parent, so a move shows whether it comes from
        // the layout or from the scrolled position.
        const auto topOf = [this](const char* key) {
            return driver.find(QString::fromLatin1(key)).mapTo(&sheet(), QPoint(0, 0)).y();
        };
        QScrollArea* body = nullptr;
        // Finds the body by climbing from a method tile to the nearest scroll area, which works
        // for both forms because the payment body is scrolled in each.
        for (QWidget* up = driver.find(QStringLiteral("metodo-tarjeta")).parentWidget(); up && !body;
             up = up->parentWidget()) {
            body = qobject_cast<QScrollArea*>(up);
        }
        ASSERT_NE(body, nullptr);
        body->verticalScrollBar()->setValue(body->verticalScrollBar()->maximum());
        driver.settle();
        const int tiles = topOf("metodo-tarjeta");
        const int chips = topOf("comprobante-boleta");
        // Card comes first because cash is chosen on opening: the first tap takes the received
        // cash away and the second brings it back.
        for (const char* key : {"metodo-tarjeta", "metodo-efectivo"}) {
            // Must be built before the tap, as it compares what comes after with what it saw here.
            // On the narrow sizes it is given the received field, since what follows the cash may
            // move there; on the wide ones the list is empty.
            const StillnessCheck still(driver, chipsFollowTheCash ? QStringList{QStringLiteral("recibido")}
                                                                  : QStringList());
            driver.tap(QString::fromLatin1(key));
            EXPECT_EQ(still.moved(), QStringList()) << "after " << key;
            // Compared with the position before both taps, so a small shift on each change cannot
            // add up unnoticed.
            EXPECT_EQ(topOf("metodo-tarjeta"), tiles) << "after " << key;
            if (QString::fromLatin1(key) == QStringLiteral("metodo-tarjeta") && chipsFollowTheCash) {
                // A smaller y means higher up: the chips close up into the place that the cash has
                // left.
                EXPECT_LT(topOf("comprobante-boleta"), chips) << "no room is kept for the cash";
            }
        }
        sheet().reject();
        driver.settle();
    }
}

TEST_F(CheckoutLayoutsTest, FiveMethodsFillThreeColumnsOfTheWidePane) {
    open(sheetFor(Money(3750)), {1000, 700});
    QWidget* tile = &driver.find(QStringLiteral("metodo-efectivo"));
    // The tiles' own container gives the width, so the expected grid is worked out from the room
    // the tiles really have and not from the window's 1000 pixels.
    const int width = tile->parentWidget()->width();
    const TileGrid grid = tileGrid(width, 5);
    EXPECT_EQ(grid.columns, 3);
    EXPECT_EQ(tile->width(), grid.tileWidth);
    // With three columns the fourth tile opens the second row, one tile height and a gap of 8
    // below the first.
    EXPECT_EQ(driver.find(QStringLiteral("metodo-tarjeta")).y(), tile->y() + tile->height() + 8)
        << "the fourth starts row two";
    // The mark exists only inside the chosen tile. findChild also finds hidden widgets, so the
    // null expected below means that the mark has left the tile, not that it was merely hidden.
    EXPECT_NE(tile->findChild<QWidget*>(QStringLiteral("metodo-elegido")), nullptr) << "cash is chosen first";
    driver.tap(QStringLiteral("metodo-yape"));
    EXPECT_EQ(
        driver.find(QStringLiteral("metodo-efectivo")).findChild<QWidget*>(QStringLiteral("metodo-elegido")),
        nullptr);
    EXPECT_NE(
        driver.find(QStringLiteral("metodo-yape")).findChild<QWidget*>(QStringLiteral("metodo-elegido")),
        nullptr);
}

TEST_F(CheckoutLayoutsTest, QuickCashOffersRoundAmountsAboveTheAmount) {
    const struct {
        qint64 total;
        QStringList labels;
    } cases[] = {
        {3750, {"Exacto", "S/ 40.00", "S/ 50.00", "S/ 100.00"}},
        {12000, {"Exacto", "S/ 150.00", "S/ 200.00"}},
        {20000, {"Exacto"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        open(sheetFor(Money(c.total)));
        EXPECT_EQ(quickCash(), c.labels);
        sheet().reject();
        driver.settle();
    }
    open(sheetFor(Money(3750)));
    // One tap has to do three things: fill the field, mark the button as chosen and update the
    // change, here 50.00 - 37.50 = 12.50.
    driver.tap(QStringLiteral("rapido-50.00"));
    EXPECT_EQ(field(QStringLiteral("recibido")).text(), QStringLiteral("50.00"));
    EXPECT_TRUE(driver.find<QAbstractButton>(QStringLiteral("rapido-50.00")).isChecked());
    EXPECT_EQ(driver.find(QStringLiteral("vuelto")).accessibleName(), QStringLiteral("Vuelto S/ 12.50"));
    driver.tap(QStringLiteral("pagar-dos-metodos"));
    // Paying with two methods adds an amount field; once it is emptied there is no sum to round up
    // from, so even the exact offer goes.
    type(QStringLiteral("monto"), QString());
    EXPECT_TRUE(quickCash().isEmpty()) << "no amount, no quick cash";
}

TEST_F(CheckoutLayoutsTest, KeysActOnlyWhereTheyBelong) {
    open(sheetFor(Money(3750)), {480, 800});
    ASSERT_FALSE(sheet().wide());
    EXPECT_TRUE(!QApplication::focusWidget() || WindowLayer::isScope(QApplication::focusWidget()))
        << "the narrow sheet focuses no control by itself";
    // No field has the focus, so the digit goes to the sheet and has to land in the received cash,
    // alone and with the cursor after it, ready for the next digit.
    press(Qt::Key_5);
    EXPECT_EQ(field(QStringLiteral("recibido")).text(), QStringLiteral("5"));
    EXPECT_EQ(field(QStringLiteral("recibido")).cursorPosition(), 1);
    EXPECT_EQ(message(), QString());

    press(Qt::Key_Return, Qt::ControlModifier);
    // A charge would leave a trace either way, as an answer when accepted or as a message when
    // refused, so both are checked.
    EXPECT_FALSE(answer.has_value()) << "Ctrl+Enter does nothing";
    EXPECT_EQ(message(), QString());

    driver.tap(QStringLiteral("pagar-dos-metodos"));
    field(QStringLiteral("monto")).setFocus();
    // Puts the cursor at the end and drops any selection, so that the digit is added to the amount
    // instead of replacing it.
    field(QStringLiteral("monto")).end(false);
    press(Qt::Key_5);
    // The amount field opened with the whole S/ 37.50 due. The digit joins it and does not go to
    // the received cash, which takes digits only while nothing is focused.
    EXPECT_EQ(field(QStringLiteral("monto")).text(), QStringLiteral("37.505"))
        << "typed into the focused field";

    field(QStringLiteral("monto")).setFocus();
    type(QStringLiteral("monto"), QStringLiteral("37.50"));
    type(QStringLiteral("recibido"), QStringLiteral("40"));
    press(Qt::Key_Enter);
    // `answer` has two levels: the outer one is set once the sheet has closed, the inner one only
    // when it closed with a charge.
    ASSERT_TRUE(answer && *answer) << "Enter in a text field charges";
    // The amount equals the whole due, so one payment settles the bill although two methods were
    // asked for. The change is 40.00 - 37.50 = 2.50, or 250 cents.
    ASSERT_EQ((*answer)->payments.size(), 1);
    EXPECT_EQ((*answer)->payments.first().change(), Money(250));
}

// The sheet says "Enter cobra": a tap on a method tile or a chip must not keep Enter for that control.
TEST_F(CheckoutLayoutsTest, EnterChargesAfterATapOnATileOrAChip) {
    const struct {
        const char* name;
        QSize size;
        const char* tapped;
    } cases[] = {
        {"a method tile, wide", {1280, 800}, "metodo-tarjeta"},
        {"a method tile, narrow", {420, 800}, "metodo-tarjeta"},
        {"a document chip, wide", {1280, 800}, "comprobante-boleta"},
        {"a document chip, narrow", {420, 800}, "comprobante-boleta"},
        {"a split chip, wide", {1280, 800}, "dividir-sin"},
        {"a split chip, narrow", {420, 800}, "dividir-sin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(sheetFor(Money(3750)), c.size);
        // The split chips are not on show until the split has been opened, so that comes first;
        // tapping "dividir-sin" then goes back to the whole bill, which Enter can charge at once.
        if (QString::fromLatin1(c.tapped).startsWith(QStringLiteral("dividir-"))) {
            driver.tap(QStringLiteral("dividir-cuenta"));
        }
        driver.tap(QString::fromLatin1(c.tapped));
        press(Qt::Key_Return);
        EXPECT_TRUE(answer.has_value()) << "Enter after the tap charges";
        // A successful charge has already closed the sheet, so it is rejected only when Enter
        // failed to charge, to leave the window free for the next case.
        if (!answer) {
            sheet().reject();
        }
        driver.settle();
        // Without this the next case would find the answer of this one and pass even if its own
        // Enter did nothing.
        answer.reset();
    }
}

/// How many pixels of `image` are of the focus ring's colour, give or take the smoothing of a curve.
int ringPixels(const QImage& image) {
    // Each channel may differ by up to 23 from the ring's colour, and all three must be near it at
    // once. Alpha is not looked at.
    const QColor ring = QColor::fromRgba(TepaliColors::kFocusRing);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - ring.red()) < 24 && std::abs(pixel.green() - ring.green()) < 24 &&
                std::abs(pixel.blue() - ring.blue()) < 24) {
                ++count;
            }
        }
    }
    return count;
}

// A kiosk with a keyboard: the control Tab reaches shows the focus ring, and Enter or Space presses
// it, as a tap would: neither charges from a control, and the close button closes without a result.
TEST_F(CheckoutLayoutsTest, TabShowsTheFocusAndEnterOrSpacePressesIt) {
    // These controls must be reachable in every size. "rapido-60.00" ties the list to the total of
    // S/ 52.00 used below: with another total that button might not exist.
    const QStringList everywhere{"metodo-tarjeta", "rapido-60.00",      "comprobante-boleta",
                                 "dividir-cuenta", "pagar-dos-metodos", "imprimir-recibo"};
    const struct {
        QSize size;
        QStringList keys;
    } places[] = {
        {{1280, 800}, everywhere + QStringList{"cerrar-ventana"}},
        {{800, 600}, everywhere + QStringList{"cerrar-ventana"}},
        {{700, 900}, everywhere},
        {{420, 800}, everywhere},
        {{360, 640}, everywhere},
    };
    for (const auto& place : places) {
        for (const QString& key : place.keys) {
            for (const Qt::Key pressed : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
                SCOPED_TRACE(QStringLiteral("«%1» at %2 × %3, key %4")
                                 .arg(key)
                                 .arg(place.size.width())
                                 .arg(place.size.height())
                                 .arg(QKeySequence(pressed).toString())
                                 .toStdString());
                open(sheetFor(Money(5200)), place.size);
                // A count of zero before the focus also shows that the control has nothing of that
                // colour itself, so the pixels counted afterwards belong to the ring.
                EXPECT_EQ(ringPixels(driver.find(key).grab().toImage()), 0) << "a ring before the focus";
                auto& control = driver.find<QAbstractButton>(key);
                // The limit of 80 presses ends the search when Tab runs in a circle that misses
                // the control; the assertion after the loop then reports it.
                for (int press = 0; press < 80 && !control.hasFocus(); ++press) {
                    driver.pressKey(Qt::Key_Tab);
                }
                ASSERT_TRUE(control.hasFocus()) << "Tab does not reach it";
                EXPECT_GT(ringPixels(control.grab().toImage()), 0) << "no focus ring";
                // Set up only once the control has the focus, so it counts the clicks of the
                // tested key alone.
                QSignalSpy clicks(&control, &QAbstractButton::clicked);
                driver.pressKey(pressed);
                EXPECT_EQ(clicks.count(), 1) << "the key did not press it";
                EXPECT_FALSE(answer && *answer) << "the key charged";
                // The outer level of `answer` tells whether the sheet closed. Only the close
                // button may set it, and the check above makes sure that its inner value is empty,
                // which means closed without a charge.
                EXPECT_EQ(answer.has_value(), key == QStringLiteral("cerrar-ventana"))
                    << "only the close button closes";
                if (!answer) {
                    sheet().reject();
                }
                driver.settle();
                answer.reset();
            }
        }
    }
}

// A refresh must not make the sheet's made-once parts again: a part made anew drops the focus, moves
// under the finger and costs its whole making on every keystroke.
TEST_F(CheckoutLayoutsTest, ARefreshMakesNoPartAgain) {
    // The lines add up to the total, 24.00 + 2 * 7.50 = 39.00.
    open(sheetFor(Money(3900),
                  {ticketLine(QStringLiteral("l1"), QStringLiteral("Ceviche"), Money(2400)),
                   ticketLine(QStringLiteral("l2"), QStringLiteral("Chicha morada"), Money(750), 2)}));
    const QStringList keys{QStringLiteral("monto"),
                           QStringLiteral("recibido"),
                           QStringLiteral("comprobante-nota_venta"),
                           QStringLiteral("comprobante-boleta"),
                           QStringLiteral("comprobante-factura"),
                           QStringLiteral("agregar-cliente"),
                           QStringLiteral("cliente-requisito"),
                           QStringLiteral("cliente-elegido"),
                           QStringLiteral("cambiar-cliente"),
                           QStringLiteral("quitar-cliente")};
    // A QPointer turns null when its widget is deleted, so a part made anew cannot pass for the
    // old one even if it gets the same address.
    QList<QPointer<QWidget>> made;
    for (const QString& key : keys) {
        // findChild returns hidden widgets too, which is needed here: parts such as
        // "cliente-elegido" are made with the sheet but appear only once there is a customer.
        made.append(window.findChild<QWidget*>(key));
        EXPECT_NE(made.last(), nullptr) << key.toStdString() << " is made with the sheet";
    }
    // The steps run on one sheet and build on each other, so their order matters: undoing the
    // split needs the split, and the last tap adds the S/ 10.00 typed just before it as a first
    // payment.
    const struct {
        const char* refresh;
        std::function<void()> act;
    } refreshes[] = {
        {"document picked", [&] { driver.tap(QStringLiteral("comprobante-boleta")); }},
        {"customer set",
         [&] {
             driver.tap(QStringLiteral("agregar-cliente"));
             type(QStringLiteral("cliente-documento"), QStringLiteral("12345678"));
             type(QStringLiteral("cliente-nombre"), QStringLiteral("Rosa Quispe"));
             driver.tap(QStringLiteral("cliente-usar"));
             driver.waitShown(QStringLiteral("cliente-elegido"));
         }},
        {"split changed", [&] { driver.tap(QStringLiteral("dividir-cuenta")); }},
        {"split undone", [&] { driver.tap(QStringLiteral("dividir-sin")); }},
        {"method picked", [&] { driver.tap(QStringLiteral("metodo-tarjeta")); }},
        {"two methods", [&] { driver.tap(QStringLiteral("pagar-dos-metodos")); }},
        {"amount typed", [&] { type(QStringLiteral("monto"), QStringLiteral("10")); }},
        {"payment added", [&] { driver.tap(QStringLiteral("cobrar")); }},
    };
    for (const auto& r : refreshes) {
        SCOPED_TRACE(r.refresh);
        r.act();
        for (qsizetype i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(window.findChild<QWidget*>(keys[i]), made[i]) << keys[i].toStdString() << " made again";
        }
    }
    // Shows that the last step really took a payment, so the comparisons were not made on a sheet
    // that had ignored the taps.
    EXPECT_TRUE(driver.isShown(QStringLiteral("pago-1")));
}

/// Whether `widget` belongs to a row the sheet adds or takes away as a count changes: the check mark
/// of the chosen tile, a quick cash amount, a payment taken, a line to tick, a Yape card.
bool inCountedRow(const QWidget* widget, const QWidget* sheet) {
    // Starts at the widget itself and climbs to just below the sheet, so a label or icon deep
    // inside a counted row counts with it.
    for (const QWidget* at = widget; at && at != sheet; at = at->parentWidget()) {
        if (qobject_cast<const PosCheckMark*>(at) || qobject_cast<const QuickCashButton*>(at) ||
            qobject_cast<const PaymentLine*>(at) || qobject_cast<const AlertCard*>(at)) {
            return true;
        }
        // The row of a line to tick has no type to test for, so it is known by the tick box
        // directly inside it. Looking deeper would make a container further up count as a row, and
        // every widget under it too.
        for (const QCheckBox* box : at->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly)) {
            if (box->objectName().startsWith(QStringLiteral("parte-linea-"))) {
                return true;
            }
        }
    }
    return false;
}

/// The sheet's own widgets, those of the dialogs it opens left out.
QList<QWidget*> sheetWidgets(QWidget* sheet) {
    QList<QWidget*> own;
    for (QWidget* widget : sheet->findChildren<QWidget*>()) {
        bool inDialog = false;
        // Starts at the widget itself, so that a dialog's layer is left out along with its
        // contents, and stops at the sheet, so that a layer around the sheet does not count.
        for (const QWidget* at = widget; at && at != sheet; at = at->parentWidget()) {
            inDialog |= qobject_cast<const WindowLayer*>(at) != nullptr;
        }
        if (!inDialog) {
            own.append(widget);
        }
    }
    return own;
}

// A refresh of each kind shows the new draft in the widgets the sheet made when it opened: only the
// rows whose count changed come or go, and no other widget is made again (which would drop the
// focus and move what the cashier sees).
TEST_F(CheckoutLayoutsTest, NoWidgetOfTheSheetIsMadeAgainOnARefresh) {
    for (const QSize size : {QSize(1280, 800), QSize(420, 800)}) {
        SCOPED_TRACE(size.width());
        CheckoutSheet config = sheetFor(
            Money(3900), {ticketLine(QStringLiteral("l1"), QStringLiteral("Ceviche"), Money(2400)),
                          ticketLine(QStringLiteral("l2"), QStringLiteral("Chicha morada"), Money(750), 2)});
        // Makes the sheet build its take-away line, which it otherwise lacks, so that this part is
        // covered as well.
        config.asksTakeAwayName = true;
        open(config, size);
        QWidget& content = driver.find(QStringLiteral("hoja-cobro"));
        const struct {
            const char* refresh;
            std::function<void()> act;
        } refreshes[] = {
            {"method chosen", [&] { driver.tap(QStringLiteral("metodo-tarjeta")); }},
            {"cash chosen again", [&] { driver.tap(QStringLiteral("metodo-efectivo")); }},
            {"received typed", [&] { type(QStringLiteral("recibido"), QStringLiteral("50")); }},
            {"quick cash tapped", [&] { driver.tap(QStringLiteral("rapido-39.00")); }},
            {"discount applied",
             [&] {
                 driver.tap(QStringLiteral("aplicar-descuento"));
                 driver.tap(driver.waitShown(QStringLiteral("descuento-d-frecuente")));
                 driver.waitShown(QStringLiteral("quitar-descuento"));
             }},
            {"discount removed", [&] { driver.tap(QStringLiteral("quitar-descuento")); }},
            {"document kind chosen", [&] { driver.tap(QStringLiteral("comprobante-boleta")); }},
            {"customer set",
             [&] {
                 driver.tap(QStringLiteral("agregar-cliente"));
                 type(QStringLiteral("cliente-documento"), QStringLiteral("12345678"));
                 type(QStringLiteral("cliente-nombre"), QStringLiteral("Rosa Quispe"));
                 driver.tap(QStringLiteral("cliente-usar"));
                 driver.waitShown(QStringLiteral("cliente-elegido"));
             }},
            {"take-away name set",
             [&] {
                 driver.tap(QStringLiteral("nombre-comanda-cobro"));
                 type(QStringLiteral("campo-nombre-cliente"), QStringLiteral("Ana"));
                 driver.tap(QStringLiteral("guardar-nombre-cliente"));
                 driver.waitShown(QStringLiteral("nombre-comanda-elegido"));
             }},
            {"alerts shown",
             [&] {
                 // The feed is filled before Yape is chosen. The first alert matches the S/ 39.00
                 // due; the second, of S/ 15.00, is there for the step that unfolds the others.
                 alerts->feed = PaymentAlertFeed(
                     true, true,
                     {yapeAlert(QStringLiteral("a1"), Money(3900), clock->now().addSecs(-30)),
                      yapeAlert(QStringLiteral("a2"), Money(1500), clock->now().addSecs(-60))},
                     clock->now());
                 driver.tap(QStringLiteral("metodo-yape"));
                 driver.waitShown(QStringLiteral("yape-a1"));
             }},
            {"other alerts unfolded", [&] { driver.tap(QStringLiteral("otros-yape")); }},
            {"cash chosen over the alerts", [&] { driver.tap(QStringLiteral("metodo-efectivo")); }},
            {"split chosen", [&] { driver.tap(QStringLiteral("dividir-cuenta")); }},
            {"parts changed", [&] { driver.tap(QStringLiteral("mas-partes")); }},
            {"split by products", [&] { driver.tap(QStringLiteral("dividir-productos")); }},
            {"line ticked",
             [&] { driver.find<QCheckBox>(QStringLiteral("parte-linea-l2")).setChecked(true); }},
            {"a part paid",
             [&] {
                 // The ticked line comes to 2 * 7.50 = S/ 15.00, so S/ 20 in cash covers that part
                 // and leaves the rest of the bill open, with the sheet still showing.
                 type(QStringLiteral("recibido"), QStringLiteral("20"));
                 driver.tap(QStringLiteral("cobrar"));
                 driver.waitShown(QStringLiteral("pago-1"));
             }},
            {"amount typed", [&] { type(QStringLiteral("monto"), QStringLiteral("10")); }},
        };
        for (const auto& r : refreshes) {
            SCOPED_TRACE(r.refresh);
            // Name and kind are noted before the step, because a widget that is gone afterwards
            // can no longer be asked for them.
            struct Seen {
                QPointer<QWidget> widget;
                bool counted;
                QString name;
            };
            QList<Seen> before;
            // Holds plain addresses for comparison only; they are not followed, as some of the
            // widgets may have been deleted by then.
            QSet<const QWidget*> known;
            for (QWidget* widget : sheetWidgets(&content)) {
                before.append(
                    {widget, inCountedRow(widget, &content),
                     QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName()});
                known.insert(widget);
            }
            r.act();
            driver.settle();
            for (const Seen& seen : before) {
                // Being alive is not enough: a widget that was taken out of the sheet but not
                // deleted also counts as taken away.
                const bool kept = seen.widget && content.isAncestorOf(seen.widget);
                EXPECT_TRUE(kept || seen.counted) << seen.name.toStdString() << " was taken away";
            }
            for (QWidget* widget : sheetWidgets(&content)) {
                // The other half of the check: a widget not seen before the step may appear only
                // as part of a counted row.
                EXPECT_TRUE(known.contains(widget) || inCountedRow(widget, &content))
                    << widget->metaObject()->className() << ' ' << widget->objectName().toStdString()
                    << " was made";
            }
        }
        EXPECT_TRUE(driver.isShown(QStringLiteral("pago-1")));
        sheet().reject();
        driver.settle();
    }
}

// A refresh leaves the focus on the control the cashier reached and the body where it was scrolled:
// a part made again would drop the one and could jump the other.
TEST_F(CheckoutLayoutsTest, ARefreshKeepsTheFocusAndTheScroll) {
    open(sheetFor(Money(3900)), {420, 800});
    driver.tap(QStringLiteral("dividir-cuenta"));
    auto& more = driver.find(QStringLiteral("mas-partes"));
    QScrollArea* body = nullptr;
    for (QWidget* at = &more; at && !body; at = at->parentWidget()) {
        body = qobject_cast<QScrollArea*>(at);
    }
    ASSERT_NE(body, nullptr);
    QScrollBar* bar = body->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the body has room to scroll";
    // Scrolls a little way, so that a jump to the top would show. The value is read back because a
    // body with less than 40 pixels to scroll stops earlier.
    bar->setValue(std::min(40, bar->maximum()));
    const int scrolled = bar->value();
    // The focus is set once, before the taps, so each check below tells whether the refresh after
    // a tap kept it.
    more.setFocus(Qt::TabFocusReason);
    for (int tap = 0; tap < 2; ++tap) {
        driver.tap(QStringLiteral("mas-partes"));
        EXPECT_EQ(QApplication::focusWidget(), &more) << "tap " << tap;
        EXPECT_EQ(bar->value(), scrolled) << "tap " << tap;
    }
    // The split starts with two parts, so two taps make four. This also shows that the taps
    // reached the button.
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("parte-actual")).text(), QStringLiteral("Parte 1 de 4"));
}

// The small buttons of the sheet's lines, which take a payment, the discount or the customer off or
// change the customer, are as large as a finger.
TEST_F(CheckoutLayoutsTest, TheLinesButtonsAreLargeEnoughForAFinger) {
    for (const QSize size : {QSize(1280, 800), QSize(420, 800)}) {
        SCOPED_TRACE(size.width());
        open(sheetFor(Money(3900)), size);
        driver.tap(QStringLiteral("aplicar-descuento"));
        driver.tap(driver.waitShown(QStringLiteral("descuento-d-frecuente")));
        driver.tap(QStringLiteral("comprobante-boleta"));
        driver.tap(QStringLiteral("agregar-cliente"));
        type(QStringLiteral("cliente-documento"), QStringLiteral("12345678"));
        type(QStringLiteral("cliente-nombre"), QStringLiteral("Rosa Quispe"));
        driver.tap(QStringLiteral("cliente-usar"));
        driver.tap(QStringLiteral("metodo-tarjeta"));
        driver.tap(QStringLiteral("pagar-dos-metodos"));
        type(QStringLiteral("monto"), QStringLiteral("10"));
        driver.tap(QStringLiteral("cobrar"));
        const QStringList keys{QStringLiteral("quitar-pago-1"), QStringLiteral("quitar-descuento"),
                               QStringLiteral("cambiar-cliente"), QStringLiteral("quitar-cliente")};
        for (const QString& key : keys) {
            const QWidget& button = driver.find(key);
            EXPECT_GE(button.width(), kLeastTouchSide) << key.toStdString();
            EXPECT_GE(button.height(), kLeastTouchSide) << key.toStdString();
        }
        sheet().reject();
        driver.settle();
        answer.reset();
    }
}

TEST_F(CheckoutLayoutsTest, SplitAndTwoMethodsShowTheirControls) {
    open(sheetFor(Money(3900),
                  {ticketLine(QStringLiteral("l1"), QStringLiteral("Ceviche"), Money(2400)),
                   ticketLine(QStringLiteral("l2"), QStringLiteral("Chicha morada"), Money(750), 2)}));
    driver.tap(QStringLiteral("metodo-tarjeta"));
    driver.tap(QStringLiteral("pagar-dos-metodos"));
    type(QStringLiteral("monto"), QStringLiteral("20"));
    // An amount below the total due makes the main button add a payment and go on instead of
    // closing the sale.
    EXPECT_EQ(buttonLabel(), QStringLiteral("Agregar S/ 20.00 y seguir"));
    driver.tap(QStringLiteral("cobrar"));
    driver.tap(QStringLiteral("metodo-efectivo"));
    type(QStringLiteral("recibido"), QStringLiteral("20"));
    saveScreenshot(&window, QStringLiteral("cobro-dos-metodos"));
    // After the S/ 20.00 by card, S/ 19.00 is left and the S/ 20 in cash covers it. The button now
    // finishes the sale and names the whole bill, not the remainder.
    EXPECT_EQ(buttonLabel(), QStringLiteral("Cobrar S/ 39.00"));
    driver.tap(QStringLiteral("quitar-pago-1"));
    EXPECT_EQ(field(QStringLiteral("monto")).text(), QStringLiteral("39.00"))
        << "a removed payment is due again";
    driver.tap(QStringLiteral("dividir-cuenta"));
    driver.tap(QStringLiteral("dividir-productos"));
    saveScreenshot(&window, QStringLiteral("cobro-por-productos"));
    sheet().reject();
    driver.settle();
    open(sheetFor(Money(3900)), {390, 844});
    driver.tap(QStringLiteral("dividir-cuenta"));
    saveScreenshot(&window, QStringLiteral("cobro-partes-angosto"));
}

// On a phone the change stands beside the main button, which may carry a long label while a part is
// taken: the figure the cashier reads out is whole, and reads at least as large as the label, at
// every width from 320 px, and beside a short label the button keeps its own size.
TEST_F(CheckoutLayoutsTest, TheChangeBesideTheButtonReadsWholeAtEveryWidth) {
    const struct {
        const char* what;
        Money total;
        // Null means that the bill is paid whole, so the button for two methods is left alone and
        // no amount is typed.
        const char* part;
        const char* received;
        const char* label;
        const char* change;
    } cases[] = {
        {"the longest label", Money(250000), "1234.50", "2234.40", "Agregar S/ 1,234.50 y seguir",
         "S/ 999.90"},
        {"a part", Money(3600), "20", "50", "Agregar S/ 20.00 y seguir", "S/ 30.00"},
        {"the whole bill", Money(3600), nullptr, "100", "Cobrar S/ 36.00", "S/ 64.00"},
    };
    for (const auto& c : cases) {
        // Steps of 4 pixels give 26 widths for each case, so a width at which the texts switch
        // size is unlikely to be skipped by much.
        for (int width = 320; width <= 420; width += 4) {
            SCOPED_TRACE(
                QStringLiteral("%1 at %2 px").arg(QString::fromUtf8(c.what)).arg(width).toStdString());
            open(sheetFor(c.total), QSize(width, 800));
            if (c.part) {
                QWidget& twoMethods = driver.find(QStringLiteral("pagar-dos-metodos"));
                // On these narrow sheets the button may lie below the fold, so it is scrolled into
                // view before the tap.
                driver.reach(twoMethods);
                driver.tap(twoMethods);
                type(QStringLiteral("monto"), QString::fromLatin1(c.part));
            }
            type(QStringLiteral("recibido"), QString::fromLatin1(c.received));
            ASSERT_EQ(buttonLabel(), QString::fromUtf8(c.label));
            const QWidget& change = driver.find(QStringLiteral("vuelto"));
            const QList<QLabel*> labels = change.findChildren<QLabel*>();
            // The figure is picked out by its text, as the change box may hold other labels;
            // finding it also proves the sum.
            const auto figure = std::find_if(labels.begin(), labels.end(), [&](const QLabel* label) {
                return label->text() == QString::fromUtf8(c.change);
            });
            ASSERT_NE(figure, labels.end()) << "the change shows another figure";
            EXPECT_THAT(cutAmountFaults(driver), ::testing::IsEmpty());
            const QWidget& button = driver.find(QStringLiteral("cobrar"));
            EXPECT_GE((*figure)->font().pixelSize(), button.font().pixelSize()) << "the change reads smaller";
            // Compared as a string_view because `what` is a plain pointer, and == between two
            // pointers would compare addresses instead of text.
            if (std::string_view(c.what) == "the whole bill") {
                EXPECT_EQ(button.font().pixelSize(), kFilledLabelPixels) << "a short label keeps its size";
            }
            sheet().reject();
            driver.settle();
        }
    }
}

} // namespace
} // namespace tepali::test
