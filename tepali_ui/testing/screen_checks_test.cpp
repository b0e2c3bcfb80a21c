/*
 * Plants known layouts on a small window, or on a layer opened over it, and compares the lines the
 * screen checks answer with the ones expected. A test of stillness records the controls with
 * `StillnessCheck`, makes one input, lets the screen settle and only then asks what moved. The
 * other checks judge the screen as it stands, many of them from tables whose cases each get a
 * fresh layer through `faultsOnLayer`. Whole lines are compared where the test sets the geometry
 * by hand; prefixes, suffixes or counts are used where layouts, fonts or the style decide the
 * numbers. The checks that press a key change the screen they judge, so how often they are called
 * matters.
 */
#include "tepali_ui/testing/screen_checks.h"

#include <functional>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/input/enter_key.h"
#include "tepali_ui/input/pad_key.h"
#include "tepali_ui/lists/item_key_role.h"
#include "tepali_ui/testing/enter_presses.h"
#include "tepali_ui/testing/theme_fixture.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/widgets/layer_role.h"
#include "tepali_ui/widgets/placed_by_hand.h"
#include "tepali_ui/widgets/tepali_switch.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali::test {
namespace {

// Makes a button whose `key` is both its text and its object name, so a fault names it «key». With
// a null parent the caller must put it in a layout, which then gives it a parent and so an owner.
// The size asked for is not the last word under the theme: the amount test asks for 60 × 56 and
// expects a fault that speaks of 64×56. Take `keyedChip` where an exact small size matters.
QPushButton* keyedButton(const QString& key, QWidget* parent, QSize size = {120, 56}) {
    auto* button = new QPushButton(key, parent);
    button->setObjectName(key);
    button->setFixedSize(size);
    return button;
}

/// A control that draws itself, as the kit's chips and keys do, so that the style sheet sets none
/// of its sizes.
QWidget* keyedChip(const QString& key, QWidget* parent, QSize size) {
    // A plain QWidget takes no focus by default; the strong focus policy is what makes this one a
    // control to the checks. The button cases of 40 × 40 and 76 × 38 px are built with it, because
    // their expected lines name exactly those sizes.
    auto* chip = new QWidget(parent);
    chip->setObjectName(key);
    chip->setFocusPolicy(Qt::StrongFocus);
    chip->setFixedSize(size);
    return chip;
}

/// A fault planted on a layer, and what a check names.
struct PlantedCase {
    // Goes into the trace, so a failing row of the table can be told from the others.
    const char* name;
    // Runs before the layer opens, so what it creates is shown along with the layer. Anything that
    // needs the open layer, such as giving the focus, has to be queued from here or done in the
    // check instead.
    std::function<void(QWidget& layer)> plant;
    // The complete lines, compared for equality and in order; an empty list says that the check
    // must stay silent on this layout.
    QStringList faults;
};

/// A 400 × 300 window: a hidden error line, a field "monto", a button "guardar" and a note line
/// under them, laid out from the top.
class ScreenChecksTest : public ThemedTest {
protected:
    // The base class sets up first, then the window is filled, shown and settled, so each test
    // starts from real geometry. The error line is hidden before it enters the layout: a hidden
    // widget gets no room there, so showing it later pushes the field and the button down. The
    // stillness tests use it as the simplest input that moves things.
    void SetUp() override {
        ThemedTest::SetUp();
        // Packs the widgets at the top at their own heights and leaves the spare room under them.
        // Without it the spare height would be shared out, and a text filling in below could shift
        // the controls above.
        column->setAlignment(Qt::AlignTop);
        error->hide();
        column->addWidget(error);
        field->setObjectName(QStringLiteral("monto"));
        field->setFixedHeight(56);
        column->addWidget(field);
        column->addWidget(keyedButton(QStringLiteral("guardar"), nullptr));
        column->addWidget(note);
        window.resize(400, 300);
        window.show();
        WidgetDriver::settle();
    }

    /// The faults `check` finds on a layer opened over the window with what `plant` put in it.
    QStringList faultsOnLayer(const std::function<void(QWidget& layer)>& plant,
                              const std::function<QStringList(const WidgetDriver&)>& check) {
        // The layer lives on the stack and takes what was planted with it when the function
        // returns, so no case sees the widgets of the one before. The order is fixed: plant, open,
        // settle, check, close. The check has to run while the layer is open, since the checks
        // judge the top layer; its answer is plain strings and outlives the widgets it names.
        WindowLayer layer(&window);
        plant(layer);
        layer.open();
        WidgetDriver::settle();
        const QStringList faults = check(driver);
        layer.close();
        return faults;
    }

    /// Puts under the window's controls an area without a frame that scrolls `content`, made
    /// 360 × 900 px.
    QScrollArea* scrolling(QWidget* content) {
        // Without a frame the view is as large as the area itself, so positions in the content
        // need no correction for a border. The stretch of 1 gives the area the height the fixed
        // controls above it leave free.
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The area is not set to resize its content, so the content keeps this size. At 900 px it
        // is taller than the whole 300 px window, which ensures there is something to scroll.
        content->setFixedSize(360, 900);
        scroll->setWidget(content);
        column->addWidget(scroll, 1);
        return scroll;
    }

    // Has to stay the first member: the column and the driver are built from its address, and
    // members are made in the order they are declared. The labels and the field have no parent
    // until `SetUp` puts them in the column; from then on the window owns them and deletes them.
    QWidget window;
    QVBoxLayout* column = new QVBoxLayout(&window);
    QLabel* error = new QLabel(QStringLiteral("Monto inválido"));
    QLineEdit* field = new QLineEdit;
    QLabel* note = new QLabel;
    WidgetDriver driver{&window};
};

// Each row records afresh, makes one input and expects the controls named from top to bottom.
// Growing the field from 56 to 60 px names the field although its top stays, because a change of
// size counts, and names the button it pushes 4 px down. Hiding the field names only the button
// that moves up into its place: a control that went away is not a moved one. The rectangles after
// the names come from the layout, so only the start of each line is compared.
TEST_F(ScreenChecksTest, StillnessNamesEachControlThatMoved) {
    const struct {
        const char* name;
        std::function<void()> input;
        QStringList moved;
    } cases[] = {
        {"a line appears above the controls",
         [&] { error->show(); },
         {"«monto» QLineEdit", "«guardar» QPushButton"}},
        {"a line fills under the controls",
         [&] { note->setText(QStringLiteral("Diferencia: S/ 2.00")); },
         {}},
        {"a control grows",
         [&] { field->setFixedHeight(60); },
         {"«monto» QLineEdit", "«guardar» QPushButton"}},
        {"a control goes", [&] { field->hide(); }, {"«guardar» QPushButton"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StillnessCheck still(driver);
        c.input();
        WidgetDriver::settle();
        const QStringList moved = still.moved();
        ASSERT_EQ(moved.size(), c.moved.size()) << moved.join(u'\n').toStdString();
        // The fatal size assertion before this loop ends the test on a mismatch, so `c.moved[i]`
        // never reads past the end when the check names more controls than expected.
        for (qsizetype i = 0; i < moved.size(); ++i) {
            EXPECT_TRUE(moved[i].startsWith(c.moved[i])) << moved[i].toStdString();
        }
        // Back as before, for the next case.
        error->hide();
        // The undo must cover what any row of the table changes and must be settled before the
        // next row records, otherwise one case's input would become part of the next one's
        // starting point.
        note->clear();
        field->setFixedHeight(56);
        field->show();
        WidgetDriver::settle();
    }
    // Checked after the table: a record with no input after it names nothing, so the lines above
    // come from the inputs and not from the recording.
    EXPECT_TRUE(StillnessCheck(driver).moved().isEmpty());
}

// A control made again, put in another parent or handed to another row is the same control to a
// person: it is followed by its key as well as by the object.
TEST_F(ScreenChecksTest, StillnessFollowsAControlByItsKey) {
    // The container has no margins, so the two buttons fill it from its corner. The last case
    // depends on that kind of layout: a holder also without margins, put in the same place, leaves
    // the button's window position unchanged.
    auto* rows = new QWidget;
    auto* rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    // The cases hold this pointer by reference. The first one deletes the button and stores a new
    // one here, and the reset at the top of the loop must then work on the new button, not on the
    // deleted one.
    QPushButton* cash = keyedButton(QStringLiteral("metodo-efectivo"), nullptr);
    QPushButton* card = keyedButton(QStringLiteral("metodo-tarjeta"), nullptr);
    rowColumn->addWidget(cash);
    rowColumn->addWidget(card);
    column->insertWidget(0, rows);
    WidgetDriver::settle();
    const struct {
        const char* name;
        std::function<void()> input;
        QStringList moved;
    } cases[] = {
        {"made again lower down",
         [&] {
             // The recorded object is gone after this, so only the key can link the old place to
             // the new one. The new button is added at the end, so it stands under the card
             // method, which moves up to the first place: both are named.
             delete cash;
             cash = keyedButton(QStringLiteral("metodo-efectivo"), nullptr);
             rowColumn->addWidget(cash);
         },
         {"«metodo-efectivo» QPushButton", "«metodo-tarjeta» QPushButton"}},
        {"handed to the other row",
         [&] {
             // Neither button moves; only their names trade places. To a person the cash method is
             // now where the card was, so following the key has to report both, while following
             // the object would report nothing.
             cash->setObjectName(QStringLiteral("metodo-tarjeta"));
             card->setObjectName(QStringLiteral("metodo-efectivo"));
         },
         {"«metodo-efectivo» QPushButton", "«metodo-tarjeta» QPushButton"}},
        {"put in another parent, where it was",
         [&] {
             // Adding the button to the holder's layout takes it out of the row column and gives
             // it a new parent. Its window rectangle is the same afterwards, and that rectangle is
             // what is compared, so a change of parent alone is no move.
             auto* holder = new QWidget;
             auto* holderColumn = new QVBoxLayout(holder);
             holderColumn->setContentsMargins(0, 0, 0, 0);
             holderColumn->addWidget(cash);
             rowColumn->insertWidget(0, holder);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Back as at first: the cash method above the card.
        cash->setObjectName(QStringLiteral("metodo-efectivo"));
        card->setObjectName(QStringLiteral("metodo-tarjeta"));
        // Inserting a widget that already stands in a layout takes it out of its old place first.
        // The two calls therefore restore the order, and bring a button back from another parent,
        // whatever the case before did.
        rowColumn->insertWidget(0, cash);
        rowColumn->insertWidget(1, card);
        WidgetDriver::settle();
        const StillnessCheck still(driver);
        c.input();
        WidgetDriver::settle();
        // In the order of the widgets' tree, which the cases change.
        QStringList moved = still.moved();
        // Sorting puts «metodo-efectivo» before «metodo-tarjeta», the order in which the table
        // lists them.
        moved.sort();
        ASSERT_EQ(moved.size(), c.moved.size()) << moved.join(u'\n').toStdString();
        for (qsizetype i = 0; i < moved.size(); ++i) {
            EXPECT_TRUE(moved[i].startsWith(c.moved[i])) << moved[i].toStdString();
        }
    }
}

// An input that adds a row (a payment taken) may move the row and what lies after it, never what
// lies above it: the sheet must not scroll the controls above away to keep a field below still.
TEST_F(ScreenChecksTest, StillnessLetsMoveOnlyWhatAnInputAddsAndWhatLiesAfterIt) {
    // Here the area resizes its body, so the body grows when the hidden row shows. In the body
    // stand a tile, the hidden row and a field, in that order; showing the row pushes the field
    // down and leaves the tile where it is.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setAlignment(Qt::AlignTop);
    bodyColumn->addWidget(keyedButton(QStringLiteral("metodo-efectivo"), nullptr));
    QPushButton* line = keyedButton(QStringLiteral("quitar-pago-1"), nullptr);
    line->hide();
    bodyColumn->addWidget(line);
    bodyColumn->addWidget(keyedButton(QStringLiteral("recibido"), nullptr));
    // Makes the body taller than the view even while the row is hidden, so the scroll bar has a
    // range. Without it `setValue` would be clamped to 0 and the scrolling case would test
    // nothing.
    bodyColumn->addSpacing(400);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    WidgetDriver::settle();
    // In the second case the body scrolls down by the row's height plus one spacing, about as far
    // as the row pushed the field. The field then seems to stay, but the tile above goes up by
    // that much. The tile lies before the added row, so naming the row does not excuse it.
    const struct {
        const char* name;
        int scrolledBy;
        QStringList moved;
    } cases[] = {
        {"the row shows between the tiles and the field", 0, {}},
        {"the row shows and the body scrolls to keep the field still",
         line->sizeHint().height() + bodyColumn->spacing(),
         {"«metodo-efectivo» QPushButton"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StillnessCheck still(driver, {QStringLiteral("quitar-pago-1")});
        line->show();
        WidgetDriver::settle();
        scroll->verticalScrollBar()->setValue(c.scrolledBy);
        WidgetDriver::settle();
        const QStringList moved = still.moved();
        ASSERT_EQ(moved.size(), c.moved.size()) << moved.join(u'\n').toStdString();
        for (qsizetype i = 0; i < moved.size(); ++i) {
            EXPECT_TRUE(moved[i].startsWith(c.moved[i])) << moved[i].toStdString();
        }
        // Both the row and the scroll position go back; with the body still scrolled, the next
        // record would begin from the shifted tile.
        line->hide();
        scroll->verticalScrollBar()->setValue(0);
        WidgetDriver::settle();
    }
    // Without the row named, the field it pushes down moved.
    const StillnessCheck still(driver);
    // The same input with no key given: the field after the row is now judged like the rest. The
    // test looks for its line among the answers and not for an exact list.
    line->show();
    WidgetDriver::settle();
    EXPECT_TRUE(still.moved().join(u'\n').contains(QStringLiteral("«recibido» QPushButton moved")))
        << still.moved().join(u'\n').toStdString();
}

// A row added over a scrolling body (a discount's lines under a sheet's header) pushes the body
// down with all it scrolls, and nothing before the row.
TEST_F(ScreenChecksTest, StillnessLetsAScrollAreaAfterTheAddedRowMoveWithIt) {
    // Stands in the window's column between the note and the scroll area, hidden at first. Showing
    // it moves the whole area down, while the button inside keeps its place in the scrolled
    // content. So what is tested is a move that comes from outside the area: excused when this key
    // is named, since the area lies after the row, and reported when it is not.
    QPushButton* remove = keyedButton(QStringLiteral("quitar-descuento"), nullptr);
    remove->hide();
    column->addWidget(remove);
    auto* body = new QWidget;
    body->setFixedSize(360, 600);
    keyedButton(QStringLiteral("metodo-efectivo"), body)->move(20, 20);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    WidgetDriver::settle();
    const struct {
        const char* name;
        QStringList adds;
        QStringList moved;
    } cases[] = {
        {"the row named", {QStringLiteral("quitar-descuento")}, {}},
        {"the row not named", {}, {QStringLiteral("«metodo-efectivo» QPushButton moved")}},
    };
    // The two rows make the same input and differ only in the keys given. «monto» and «guardar»
    // stand above the row and are in neither expected list, so the exact count also shows that
    // they kept still.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StillnessCheck still(driver, c.adds);
        remove->show();
        WidgetDriver::settle();
        const QStringList moved = still.moved();
        ASSERT_EQ(moved.size(), c.moved.size()) << moved.join(u'\n').toStdString();
        for (qsizetype i = 0; i < moved.size(); ++i) {
            EXPECT_TRUE(moved[i].startsWith(c.moved[i])) << moved[i].toStdString();
        }
        remove->hide();
        WidgetDriver::settle();
    }
}

// A slide runs after the input's events: judged before it ends, the control has not moved yet.
TEST_F(ScreenChecksTest, StillnessIsJudgedOnceTheScreenCameToRest) {
    // The button is a child of the window but in no layout, so the animation can move it without
    // the layout putting it back. It is made after the window was shown, and Qt leaves such a
    // child hidden until `show()` is called on it.
    QPushButton* close = keyedButton(QStringLiteral("cerrar-aviso"), &window);
    setPlacedByHand(close);
    close->move(200, 200);
    close->show();
    WidgetDriver::settle();
    auto* slide = new QPropertyAnimation(close, "pos", &window);
    slide->setDuration(400);
    slide->setStartValue(close->pos());
    slide->setEndValue(QPoint(200, 240));
    // Recorded before the slide starts, so the base is y = 200. The same record is asked twice:
    // after `settle()` it must answer nothing, after `rest()` it must name the move. That shows
    // `settle()` alone is not enough after an input that starts an animation. At its end, y = 240,
    // the 56 px button reaches 296 and is still whole in the 300 px window.
    const StillnessCheck still(driver);
    slide->start();
    WidgetDriver::settle();
    EXPECT_TRUE(still.moved().isEmpty()) << still.moved().join(u'\n').toStdString();
    WidgetDriver::rest();
    const QStringList moved = still.moved();
    ASSERT_EQ(moved.size(), 1) << moved.join(u'\n').toStdString();
    EXPECT_TRUE(moved[0].startsWith(QStringLiteral("«cerrar-aviso» QPushButton moved (200,200 ")))
        << moved[0].toStdString();
}

// A layer that closes uncovers the page under it, where a person taps next.
TEST_F(ScreenChecksTest, StillnessJudgesTheLayerUnderOneThatClosed) {
    // The record is made while the layer covers the page and has to hold the page's controls too.
    // After the close, «cancelar-capa» is gone and not reported, while the field and the button
    // that the error line pushed down are: two lines. A record of the top layer alone would have
    // nothing to compare here.
    WindowLayer layer(&window);
    keyedButton(QStringLiteral("cancelar-capa"), &layer)->move(16, 16);
    layer.open();
    WidgetDriver::settle();
    const StillnessCheck still(driver);
    layer.close();
    error->show();
    WidgetDriver::settle();
    const QStringList moved = still.moved();
    ASSERT_EQ(moved.size(), 2) << moved.join(u'\n').toStdString();
    EXPECT_TRUE(moved[0].startsWith(QStringLiteral("«monto» QLineEdit moved"))) << moved[0].toStdString();
}

// The rows of an item view are tapped one by one: each is a control, followed by its key.
TEST_F(ScreenChecksTest, TheRowsOfAnItemViewAreControls) {
    // The view does not own its model. This one is on the stack and goes before the view, which
    // the window deletes later; Qt's views let go of a model that is destroyed, so that order is
    // fine.
    QStandardItemModel rows;
    for (const char* key : {"recibo-1", "recibo-2"}) {
        auto* item = new QStandardItem(QString::fromLatin1(key));
        item->setData(QString::fromLatin1(key), kItemKeyRole);
        // 56 px is above the least 48, so the first containment check has no reason to name these
        // rows. The size hint sets the row height, which the next part of the test uses with a
        // smaller value.
        item->setSizeHint(QSize(200, 56));
        rows.appendRow(item);
    }
    auto* view = new QListView;
    view->setObjectName(QStringLiteral("recibos"));
    view->setModel(&rows);
    column->addWidget(view, 1);
    WidgetDriver::settle();
    EXPECT_TRUE(containmentFaults(driver).isEmpty()) << containmentFaults(driver).join(u'\n').toStdString();

    const StillnessCheck still(driver);
    // The new first row does two things at once. It pushes both recorded rows 30 px down, so the
    // stillness check names those two but not the new row, which was not recorded. And at 30 px it
    // is itself under 48, so the containment check names it alone. The row's width is the view's
    // affair, so only the end of that line, with the height, is compared.
    auto* first = new QStandardItem(QStringLiteral("recibo-0"));
    first->setData(QStringLiteral("recibo-0"), kItemKeyRole);
    first->setSizeHint(QSize(200, 30));
    rows.insertRow(0, first);
    WidgetDriver::settle();
    const QStringList moved = still.moved();
    ASSERT_EQ(moved.size(), 2) << moved.join(u'\n').toStdString();
    EXPECT_TRUE(moved[0].startsWith(QStringLiteral("«recibo-1» row of «recibos» QListView moved")))
        << moved[0].toStdString();
    const QStringList faults = containmentFaults(driver);
    ASSERT_EQ(faults.size(), 1) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("«recibo-0» row of «recibos» QListView is ")))
        << faults[0].toStdString();
    EXPECT_TRUE(faults[0].endsWith(QStringLiteral("×30 px, under 48×48"))) << faults[0].toStdString();
}

// What takes a tap is sized, not the room a layout gives the widget: a bare check box takes it on
// its box alone.
TEST_F(ScreenChecksTest, ContainmentSizesThePartThatTakesATap) {
    // The widget is 64 × 64 px, more than enough by its outer size, yet it has to be named: a
    // check box without a text answers a tap only on its box, whose size the style decides. The
    // switch beside it must pass. The size of the box is left out of the comparison, the 64×64 of
    // the widget is not.
    auto* box = new QCheckBox;
    box->setObjectName(QStringLiteral("elegir-p-lomo"));
    box->setFixedSize(64, 64);
    column->addWidget(box);
    auto* whole = new TepaliSwitch;
    whole->setObjectName(QStringLiteral("imprimir-recibo"));
    column->addWidget(whole);
    WidgetDriver::settle();
    const QStringList faults = containmentFaults(driver);
    ASSERT_EQ(faults.size(), 1) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("«elegir-p-lomo» QCheckBox takes a tap on ")))
        << faults[0].toStdString();
    EXPECT_TRUE(faults[0].endsWith(QStringLiteral(" of its 64×64, under 48×48"))) << faults[0].toStdString();
}

// Every shown window and pop-up is judged, not only the window under test's top layer.
TEST_F(ScreenChecksTest, ContainmentJudgesEveryWindowAndPopUp) {
    // Three top-level widgets are up at once. The menu opens 40 px from the window's right edge,
    // which is too little for its entry, so it reaches out of the window. The second window is
    // judged as well and gives the 40×40 chip. The faults are looked up with `filter` and
    // `contains`, so the order in which windows are visited is left open.
    QMenu menu;
    menu.setObjectName(QStringLiteral("menu-cuenta"));
    menu.addAction(QStringLiteral("Mover a otra mesa"))->setObjectName(QStringLiteral("mover-cuenta"));
    QWidget other;
    keyedChip(QStringLiteral("quitar"), &other, {40, 40})->move(8, 8);
    other.resize(100, 100);
    other.show();
    menu.popup(window.mapToGlobal(QPoint(window.width() - 40, 20)));
    WidgetDriver::settle();
    const QStringList faults = containmentFaults(driver);
    ASSERT_EQ(faults.size(), 2) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults.filter(QStringLiteral("«menu-cuenta» QMenu pops out of the window")).size() == 1)
        << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("«quitar» QWidget is 40×40 px, under 48×48")))
        << faults.join(u'\n').toStdString();
    menu.close();
}

// The layer's Enter runs its main action, also after a tap gave a control the focus; a field that
// keeps Enter for itself keeps it.
TEST_F(ScreenChecksTest, EnterRunsTheMainActionWhereverTheFocusWas) {
    // `setMainAction` only marks the button for the check to find; what really presses it on Enter
    // is the `EnterPresses` made further down. The test needs both: with the mark alone, the check
    // would report that Enter did not run the action.
    WindowLayer layer(&window);
    auto* layerColumn = new QVBoxLayout(&layer);
    QPushButton* charge = keyedButton(QStringLiteral("cobrar"), nullptr);
    setMainAction(charge);
    auto* print = new TepaliSwitch;
    print->setObjectName(QStringLiteral("imprimir-recibo"));
    auto* reason = new QLineEdit;
    reason->setObjectName(QStringLiteral("campo-motivo"));
    keepEnterIn(reason);
    for (QWidget* part :
         {static_cast<QWidget*>(print), static_cast<QWidget*>(reason), static_cast<QWidget*>(charge)}) {
        layerColumn->addWidget(part);
    }
    // Enter reaches the layer when the focus is on nothing or in a field, and presses its action.
    new EnterPresses(&layer, charge);
    layer.open();
    WidgetDriver::settle();
    // Counts the real clicks, so the test does not rest on the check's silence. `enterFaults`
    // presses Enter at each call. The call after `<<` runs only when the expectation fails, so a
    // passing line presses once and the count is exactly 1.
    QSignalSpy charged(charge, &QPushButton::clicked);
    EXPECT_TRUE(enterFaults(driver).isEmpty()) << enterFaults(driver).join(u'\n').toStdString();
    EXPECT_EQ(charged.count(), 1);

    // Gives the switch the focus as a tap would. The switch then keeps Enter to itself and the
    // action does not run, so the line has to name both the action and the control that held the
    // focus.
    print->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(enterFaults(driver),
              QStringList{QStringLiteral("Enter did not run «cobrar» QPushButton, the main action, with the "
                                         "focus on «imprimir-recibo» tepali::TepaliSwitch")});
    // The action does not run here either, but the field was declared with `keepEnterIn`, so that
    // is no fault.
    reason->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(enterFaults(driver).isEmpty()) << enterFaults(driver).join(u'\n').toStdString();
}

// Scrolling to a field the input opened below the view moves the content as a whole: the controls
// that kept their place in it did not move, one that moved inside the content did. A field that
// opened in view needed no scroll: for it, the same scroll is a move.
TEST_F(ScreenChecksTest, StillnessForgivesOnlyTheScrollThatShowsWhatTheAnswerNames) {
    // Two buttons at the top of the content are shown from the start; two fields are hidden until
    // the input. «campo-motivo» at y = 700 lies far below the view, while «monto» at y = 20 stands
    // beside the first button, in view without a scroll. The difference between the two decides
    // what a scroll may be excused by.
    auto* content = new QWidget;
    keyedButton(QStringLiteral("motivo-1"), content)->move(20, 20);
    QPushButton* other = keyedButton(QStringLiteral("otro-motivo"), content);
    other->move(20, 90);
    auto* reason = new QLineEdit(content);
    reason->setObjectName(QStringLiteral("campo-motivo"));
    reason->setGeometry(20, 700, 200, 48);
    // Hidden explicitly, so that it stays hidden when the content is shown with the window and is
    // not in the record.
    reason->hide();
    auto* near = new QLineEdit(content);
    near->setObjectName(QStringLiteral("monto"));
    near->setGeometry(150, 20, 200, 48);
    near->hide();
    QScrollArea* scroll = scrolling(content);
    WidgetDriver::settle();
    const StillnessCheck still(driver);
    reason->show();
    near->show();
    scroll->ensureWidgetVisible(reason);
    WidgetDriver::settle();
    // One record is asked with different named controls after the same scroll. With none named,
    // both buttons moved. With the far field named, the scroll was needed to show it, so neither
    // did. With the near field named, the area had no reason to scroll, so both count again.
    EXPECT_EQ(still.moved().size(), 2) << still.moved().join(u'\n').toStdString();
    EXPECT_TRUE(still.moved({reason}).isEmpty()) << still.moved({reason}).join(u'\n').toStdString();
    EXPECT_EQ(still.moved({near}).size(), 2) << still.moved({near}).join(u'\n').toStdString();
    // The button goes from 90 to 100 inside the content, on top of the scroll. Its place in the
    // content changed, so the scroll no longer explains where it is, and it is the only one named.
    other->move(20, 100);
    const QStringList moved = still.moved({reason});
    ASSERT_EQ(moved.size(), 1) << moved.join(u'\n').toStdString();
    EXPECT_TRUE(moved[0].startsWith(QStringLiteral("«otro-motivo» QPushButton moved")))
        << moved[0].toStdString();
}

// The layer stays open during the input. The error line moves the field and the button on the page
// below, but nobody can tap them under the layer, so only the layer's own button is reported. It
// is placed by hand, from y = 16 to y = 40, so the whole line can be compared.
TEST_F(ScreenChecksTest, StillnessLooksOnlyAtTheLayerOnTop) {
    WindowLayer layer(&window);
    auto* close = keyedButton(QStringLiteral("cerrar-capa"), &layer);
    close->move(16, 16);
    layer.open();
    WidgetDriver::settle();
    const StillnessCheck still(driver);
    error->show();
    close->move(16, 40);
    WidgetDriver::settle();
    const QStringList moved = still.moved();
    ASSERT_EQ(moved.size(), 1) << moved.join(u'\n').toStdString();
    EXPECT_EQ(moved[0], QStringLiteral("«cerrar-capa» QPushButton moved (16,16 120×56) → (16,40 120×56)"));
}

// Each planted layout is given by hand in the coordinates of the 400 × 300 layer, so the expected
// rectangles can be worked out: a 120 px wide button at x = 330 would end at 450, and the window
// ends at 400, so 70 px of it show. Several rows expect silence and mark where the rule stops.
TEST_F(ScreenChecksTest, ContainmentNamesWhatIsCutOffOutOfViewOrSmall) {
    const PlantedCase cases[] = {
        {"all inside, at least 48 px", [](QWidget&) {}, {}},
        {"cut off on the right of the window",
         [](QWidget& layer) { keyedButton(QStringLiteral("cobrar"), &layer)->move(330, 100); },
         {"«cobrar» QPushButton is cut off: (330,100 70×56) of it shows, (330,100 120×56)"}},
        {"cut off on the left of its card",
         [](QWidget& layer) {
             auto* card = new QWidget(&layer);
             // The card begins at x = 100 and the button at −30 inside it, so at 70 in the window.
             // The 30 px left of the card are cut off by it, though they lie inside the window,
             // and 90 of the 120 px show.
             card->setGeometry(100, 100, 200, 100);
             keyedButton(QStringLiteral("cancelar-dialogo"), card)->move(-30, 20);
         },
         {"«cancelar-dialogo» QPushButton is cut off: (100,120 90×56) of it shows, (70,120 120×56)"}},
        {"a 40 px button",
         [](QWidget& layer) {
             keyedChip(QStringLiteral("quitar"), &layer, {40, 40})->move(20, 20);
         },
         {"«quitar» QWidget is 40×40 px, under 48×48"}},
        {"a key lower than it is wide",
         [](QWidget& layer) {
             keyedChip(QStringLiteral("tecla-1"), &layer, {76, 38})->move(20, 20);
         },
         {"«tecla-1» QWidget is 76×38 px, under 48×48"}},
        {"content wider than its scroll area",
         [](QWidget& layer) {
             auto* scroll = new QScrollArea(&layer);
             scroll->setObjectName(QStringLiteral("formulario"));
             scroll->setGeometry(0, 0, 400, 300);
             scroll->setFrameShape(QFrame::NoFrame);
             scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             auto* content = new QWidget;
             // Wider than the 400 px view, which is a fault of the area itself. «puerto» also gets
             // a line: it runs from 370 to 490 and only 30 px of it show. «red» at x = 20 is whole
             // and gets none.
             content->setFixedSize(500, 200);
             keyedButton(QStringLiteral("red"), content)->move(20, 20);
             keyedButton(QStringLiteral("puerto"), content)->move(370, 20);
             scroll->setWidget(content);
         },
         {"«formulario» QScrollArea scrolls sideways: content 500 px wide in a view of 400 px",
          "«puerto» QPushButton is cut off: (370,20 30×56) of it shows, (370,20 120×56)"}},
        {"half under a footer laid over its page",
         [](QWidget& layer) {
             // The footer and the page share this parent, and the footer, made later, is stacked
             // above. It starts at 228 and the button runs from 200 to 256, so 28 px are hidden.
             // The extra parent matters: something laid directly on the layer over its page is
             // treated as a passing message, as a later row shows, and gives no fault.
             auto* sheet = new QWidget(&layer);
             sheet->setGeometry(0, 0, 400, 300);
             auto* page = new QWidget(sheet);
             page->setGeometry(0, 0, 400, 300);
             keyedButton(QStringLiteral("agregar-cliente"), page)->move(20, 200);
             auto* footer = new QWidget(sheet);
             footer->setObjectName(QStringLiteral("pie"));
             footer->setGeometry(0, 228, 400, 72);
         },
         {"«agregar-cliente» QPushButton is covered by «pie» QWidget: (20,228 120×28) of it hidden, "
          "(20,200 120×56)"}},
        {"under a mark that lets taps through, touching another control, beside a footer",
         [](QWidget& layer) {
             auto* page = new QWidget(&layer);
             page->setGeometry(0, 0, 400, 300);
             keyedButton(QStringLiteral("guardar-nota"), page)->move(20, 100);
             // Starts at x = 136 where the other button ends at 140, so the two overlap by 4 px: a
             // neighbouring control is not counted as a cover.
             keyedButton(QStringLiteral("inicio"), page)->move(136, 96);
             auto* mark = new QWidget(page);
             mark->setGeometry(100, 90, 40, 40);
             // The mark lies over a corner of «guardar-nota» but lets the tap go through to it, so
             // it hides nothing that matters to a finger.
             mark->setAttribute(Qt::WA_TransparentForMouseEvents);
             auto* footer = new QWidget(page);
             footer->setGeometry(0, 228, 400, 72);
         },
         {}},
        {"under a message the layer lays over all its pages",
         [](QWidget& layer) {
             auto* page = new QWidget(&layer);
             page->setGeometry(0, 0, 400, 300);
             keyedButton(QStringLiteral("guardar-nota"), page)->move(20, 100);
             // A direct child of the layer, stacked over the whole page. It covers the button from
             // 140 to 156, just as a footer would, and still must not be reported.
             auto* message = new QWidget(&layer);
             message->setGeometry(0, 140, 400, 40);
         },
         {}},
        {"a strip that scrolls sideways only",
         [](QWidget& layer) {
             auto* strip = new QScrollArea(&layer);
             strip->setGeometry(0, 200, 400, 80);
             strip->setFrameShape(QFrame::NoFrame);
             // Turning the vertical bar off is what makes this area a strip that scrolls sideways
             // only. Its content is 900 px wide and «plato-8» at x = 780 is out of view, yet
             // neither is a fault, while the form above, which also has wide content, is one.
             strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             auto* chips = new QWidget;
             chips->setFixedSize(900, 60);
             keyedButton(QStringLiteral("plato-8"), chips)->move(780, 2);
             strip->setWidget(chips);
         },
         {}},
    };
    for (const PlantedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(faultsOnLayer(c.plant, containmentFaults), c.faults);
    }
    // With the layers gone, the plain window itself has to pass; otherwise its own controls could
    // add lines to other tests.
    EXPECT_TRUE(containmentFaults(driver).isEmpty()) << containmentFaults(driver).join(u'\n').toStdString();
}

/// A scroll area `height` px high at the top of `layer`, over content 360 × 900 px.
QWidget* scrollingContent(QWidget& layer, int height = 300) {
    // Returns the content and not the area, because callers place their controls in the content.
    // The content gets its fixed size before it is handed over and keeps it, so there are 900 px
    // to scroll through in a view of `height` px.
    auto* scroll = new QScrollArea(&layer);
    scroll->setObjectName(QStringLiteral("contenido"));
    scroll->setGeometry(0, 0, 400, height);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setFixedSize(360, 900);
    scroll->setWidget(content);
    return content;
}

/// A button `key` below the fold of a scrolling layer, at (20, 500) of its content.
QPushButton* belowTheFold(QWidget& layer, const QString& key) {
    // The view of this area is 300 px high and not scrolled, so a button at y = 500 shows nothing
    // at all. `outOfView` counts on that: its line has the empty rectangle (0,0 0×0) as the part
    // that shows.
    QPushButton* button = keyedButton(key, scrollingContent(layer));
    button->move(20, 500);
    return button;
}

/// The fault of a button `key`, `role`, planted by `belowTheFold`.
QString outOfView(const QString& key, const QString& role) {
    return QStringLiteral(
               "«%1» QPushButton, %2, is not whole in view without scrolling: (0,0 0×0) of it shows, "
               "(20,500 120×56)")
        .arg(key, role);
}

/// A quick amount "S/ 50.00" at `top` of a content that scrolls in the layer's upper 200 px, scrolled
/// down by `scrolled`, and with `keys` a keypad's key pinned under it, as a phone's amount dialog
/// stands.
void plantQuickAmount(QWidget& layer, int top, bool keys, int scrolled = 0) {
    // The button's text is changed after it is made: its key stays «monto-rapido-50.00», while the
    // text now shows the amount it puts in, which is what a quick amount is known by. The view
    // ends at 200, so `top` = 180 leaves 20 of its 56 px in view. The keypad's key is put on the
    // layer at y = 220, outside the scrolled part.
    QWidget* content = scrollingContent(layer, 200);
    QPushButton* amount = keyedButton(QStringLiteral("monto-rapido-50.00"), content);
    amount->setText(QStringLiteral("S/ 50.00"));
    amount->move(20, top);
    // The content's parent is the area's viewport, and the viewport's parent is the area; one step
    // up would give a widget that is no scroll area, and the cast would answer null.
    qobject_cast<QScrollArea*>(content->parentWidget()->parentWidget())
        ->verticalScrollBar()
        ->setValue(scrolled);
    if (keys) {
        auto* key = new PadKey(QSize(76, 60), &layer);
        key->setObjectName(QStringLiteral("tecla-1"));
        key->move(20, 220);
    }
}

/// How `plantChoice` plants a choice of two reasons.
struct PlantedChoice {
    /// Where the first reason stands in the content; the second stands 60 px under it.
    int top = 0;
    /// Whether the first reason is chosen.
    bool chosen = false;
    /// Whether one reason at most may be chosen.
    bool exclusive = true;
    /// How far the content is scrolled down.
    int scrolled = 0;
};

/// The reasons "motivo-1" and "motivo-2", one group of buttons as `choice` says, in a content that
/// scrolls in the layer's upper 200 px.
void plantChoice(QWidget& layer, const PlantedChoice& choice) {
    QWidget* content = scrollingContent(layer, 200);
    auto* group = new QButtonGroup(content);
    // Decides whether the group asks for anything: only a group that allows one choice, with none
    // made yet, counts as an open question.
    group->setExclusive(choice.exclusive);
    for (int i = 0; i < 2; ++i) {
        QPushButton* reason = keyedButton(QStringLiteral("motivo-%1").arg(i + 1), content);
        reason->setCheckable(true);
        // With `top` = 120 the second reason starts at 180 and shows 20 of its 56 px in the 200 px
        // view. With `top` = 0 the two end at 56 and 116, so both are whole before any scrolling.
        reason->move(20, choice.top + 60 * i);
        group->addButton(reason);
    }
    // Passing false changes nothing in a group where none is chosen, so the choice stays open.
    group->buttons().constFirst()->setChecked(choice.chosen);
    qobject_cast<QScrollArea*>(content->parentWidget()->parentWidget())
        ->verticalScrollBar()
        ->setValue(choice.scrolled);
}

// Covers the roles one by one, each with a control partly or wholly out of view, and beside them
// the rows where the same layout is plain content. Two ways of judging meet here. What the keypad
// types into is judged where it shows now, so 60 px of scrolling is a fault. Quick amounts, open
// choices and parts needed at once are judged as the layer showed them before scrolling, so 200 px
// of it is none.
TEST_F(ScreenChecksTest, ALayersPrimaryControlsAreWholeInViewWithoutScrolling) {
    const PlantedCase cases[] = {
        {"a plain button below the fold is content",
         [](QWidget& layer) { belowTheFold(layer, QStringLiteral("nota")); },
         {}},
        {"a key of a keypad below the fold",
         [](QWidget& layer) {
             auto* key = new PadKey(QSize(76, 60), scrollingContent(layer));
             key->setObjectName(QStringLiteral("tecla-1"));
             key->move(20, 280);
         },
         {"«tecla-1» tepali::PadKey, a key of a keypad, is not whole in view without scrolling: "
          "(20,280 76×20) of it shows, (20,280 76×60)"}},
        {"what the keypad types into scrolled out of view",
         [](QWidget& layer) {
             QWidget* content = scrollingContent(layer);
             auto* box = new QWidget(content);
             box->setObjectName(QStringLiteral("caja-monto"));
             box->setGeometry(0, 0, 360, 90);
             setLayerRole(box, LayerRole::typed);
             qobject_cast<QScrollArea*>(content->parentWidget()->parentWidget())
                 ->verticalScrollBar()
                 ->setValue(60);
         },
         {"«caja-monto» QWidget, what the keypad types into, is not whole in view without scrolling: "
          "(0,0 360×30) of it shows, (0,-60 360×90)"}},
        {"the field being typed into below the fold",
         [](QWidget& layer) {
             auto* reason = new QLineEdit(scrollingContent(layer));
             reason->setObjectName(QStringLiteral("motivo"));
             reason->setGeometry(20, 600, 200, 56);
             // Once the layer is open: opening takes the focus.
             QMetaObject::invokeMethod(
                 reason, [reason] { reason->setFocus(); }, Qt::QueuedConnection);
         },
         {"«motivo» QLineEdit, the field being typed into, is not whole in view without scrolling: "
          "(0,0 0×0) of it shows, (20,600 200×56)"}},
        {"an action row below the fold",
         [](QWidget& layer) {
             QPushButton* use = belowTheFold(layer, QStringLiteral("usar-cliente"));
             auto* row = new QWidget(use->parentWidget());
             row->setGeometry(0, 500, 360, 56);
             setLayerRole(row, LayerRole::actions);
             // Qt puts a widget at (0, 0) of a new parent, so the move has to come after this. The
             // row stands at y = 500 and the button at (20, 0) in it, which gives (20,500) again,
             // the place that `outOfView` expects. The role is set on the row, not on the button:
             // it applies to the controls inside.
             use->setParent(row);
             use->move(20, 0);
         },
         {outOfView(QStringLiteral("usar-cliente"), QStringLiteral("an action of the layer"))}},
        {"a question the layer asks half below the fold",
         [](QWidget& layer) {
             auto* question = new QLabel(QStringLiteral("Marta no tiene permiso para anular recibos."),
                                         scrollingContent(layer));
             question->setObjectName(QStringLiteral("texto-dialogo"));
             question->setGeometry(0, 280, 360, 40);
             setLayerRole(question, LayerRole::primary);
         },
         {"«texto-dialogo» QLabel, a part needed at once, is not whole in view without scrolling: "
          "(0,280 360×20) of it shows, (0,280 360×40)"}},
        {"a question the person scrolled past, to a control under it",
         [](QWidget& layer) {
             QWidget* content = scrollingContent(layer);
             auto* question =
                 new QLabel(QStringLiteral("Marta no tiene permiso para anular recibos."), content);
             question->setObjectName(QStringLiteral("texto-dialogo"));
             question->setGeometry(0, 0, 360, 40);
             setLayerRole(question, LayerRole::primary);
             qobject_cast<QScrollArea*>(content->parentWidget()->parentWidget())
                 ->verticalScrollBar()
                 ->setValue(200);
         },
         {}},
        {"a quick amount of a keypad half below the fold",
         [](QWidget& layer) { plantQuickAmount(layer, 180, true); },
         {"«monto-rapido-50.00» QPushButton, a quick amount of the keypad, is not whole in view without "
          "scrolling: (20,180 120×20) of it shows, (20,180 120×56)"}},
        {"a quick amount the person scrolled past, to a control under it",
         [](QWidget& layer) { plantQuickAmount(layer, 0, true, 200); },
         {}},
        {"an amount below the fold of a layer without a keypad is content",
         [](QWidget& layer) { plantQuickAmount(layer, 180, false); },
         {}},
        {"a choice not yet made, its second option half below the fold",
         [](QWidget& layer) { plantChoice(layer, {.top = 120}); },
         {"«motivo-2» QPushButton, an option of a choice not yet made, is not whole in view without "
          "scrolling: (20,180 120×20) of it shows, (20,180 120×56)"}},
        {"the same choice once made is content",
         [](QWidget& layer) { plantChoice(layer, {.top = 120, .chosen = true}); },
         {}},
        {"options that may all stay unchosen are content",
         [](QWidget& layer) { plantChoice(layer, {.top = 120, .exclusive = false}); },
         {}},
        {"a choice not yet made the person scrolled past, to a control under it",
         [](QWidget& layer) { plantChoice(layer, {.top = 0, .scrolled = 200}); },
         {}},
        {"a choice not yet made half under a footer",
         [](QWidget& layer) {
             auto* page = new QWidget(&layer);
             page->setGeometry(0, 0, 400, 300);
             auto* group = new QButtonGroup(page);
             QPushButton* reason = keyedButton(QStringLiteral("motivo-1"), page);
             reason->setCheckable(true);
             reason->move(20, 200);
             group->addButton(reason);
             (new QWidget(page))->setGeometry(0, 228, 400, 72);
         },
         {"«motivo-1» QPushButton, an option of a choice not yet made, is covered by (no key) QWidget: "
          "(20,228 120×28) of it hidden"}},
        {"the way out below the fold",
         [](QWidget& layer) {
             setLayerRole(belowTheFold(layer, QStringLiteral("atras")), LayerRole::wayOut);
         },
         {outOfView(QStringLiteral("atras"), QStringLiteral("the way out"))}},
        {"the main button below the fold",
         [](QWidget& layer) {
             setButtonVariant(belowTheFold(layer, QStringLiteral("crear")), ButtonVariant::filled);
         },
         {outOfView(QStringLiteral("crear"), QStringLiteral("the main button"))}},
        {"an action row half under a footer",
         [](QWidget& layer) {
             auto* page = new QWidget(&layer);
             page->setGeometry(0, 0, 400, 300);
             auto* row = new QWidget(page);
             row->setGeometry(0, 200, 400, 56);
             setLayerRole(row, LayerRole::actions);
             keyedButton(QStringLiteral("guardar-nota"), row)->move(20, 0);
             (new QWidget(page))->setGeometry(0, 228, 400, 72);
         },
         {"«guardar-nota» QPushButton, an action of the layer, is covered by (no key) QWidget: "
          "(20,228 120×28) of it hidden"}},
    };
    for (const PlantedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda is needed because `faultsOnLayer` takes a function of the driver alone, and
        // the default for `named` is lost once the function is passed as a value.
        EXPECT_EQ(faultsOnLayer(c.plant, [](const WidgetDriver& d) { return primaryControlFaults(d); }),
                  c.faults);
    }
}

// The same button is content while nobody names it and primary once it is passed in. Moved to y =
// 100 it is whole in the 300 px view, and the named control gives no fault any more: being named
// adds a control to judge, it is no fault by itself.
TEST_F(ScreenChecksTest, AControlTheAnswerNamesIsPrimary) {
    WindowLayer layer(&window);
    QPushButton* customer = belowTheFold(layer, QStringLiteral("agregar-cliente"));
    layer.open();
    WidgetDriver::settle();
    EXPECT_TRUE(primaryControlFaults(driver).isEmpty())
        << primaryControlFaults(driver).join(u'\n').toStdString();
    EXPECT_EQ(primaryControlFaults(driver, {customer}),
              QStringList{outOfView(QStringLiteral("agregar-cliente"),
                                    QStringLiteral("the control the answer names"))});
    customer->move(20, 100);
    EXPECT_TRUE(primaryControlFaults(driver, {customer}).isEmpty());
}

// The choice a refusal names is judged where it shows once the refusal is answered, not where the
// layer showed it on opening: an answer that scrolled away from it leaves it out of view.
TEST_F(ScreenChecksTest, AChoiceTheAnswerNamesIsJudgedWhereItShowsNow) {
    // The reason stands at y = 0 of a content scrolled down by 200, so it is now at −200 and
    // nothing of it shows. As an option of an open choice it passes, because the layer showed it
    // whole on opening; as the control an answer names it does not. When both rules apply, the
    // stricter one for now decides.
    WindowLayer layer(&window);
    plantChoice(layer, {.top = 0, .scrolled = 200});
    layer.open();
    WidgetDriver::settle();
    EXPECT_TRUE(primaryControlFaults(driver).isEmpty()) << "whole as the layer opened";
    const QWidget* reason = &driver.find(QStringLiteral("motivo-1"));
    EXPECT_EQ(
        primaryControlFaults(driver, {reason}),
        QStringList{QStringLiteral("«motivo-1» QPushButton, the control the answer names, is not whole in "
                                   "view without scrolling: (0,0 0×0) of it shows, (20,-200 120×56)")});
}

// Under no layer too, a page's main button ("Cerrar caja") and its way back stay in view without
// scrolling; the rest of its work below the fold ("Imprimir reporte") is content.
TEST_F(ScreenChecksTest, APagesMainButtonAndWayBackArePrimaryButNotItsOtherWork) {
    // Everything here stands in the window's own page, with no layer over it. The report button at
    // y = 650 is far below the view and must give no line, first alone and then beside the two
    // buttons that do.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setFixedSize(360, 900);
    keyedButton(QStringLiteral("imprimir-caja"), content)->move(20, 650);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    WidgetDriver::settle();
    EXPECT_TRUE(primaryControlFaults(driver).isEmpty())
        << primaryControlFaults(driver).join(u'\n').toStdString();
    QPushButton* close = keyedButton(QStringLiteral("cerrar-caja"), content);
    close->move(20, 700);
    setButtonVariant(close, ButtonVariant::filled);
    QPushButton* back = keyedButton(QStringLiteral("volver"), content);
    back->move(20, 800);
    setLayerRole(back, LayerRole::wayOut);
    // The content is already on the screen by now, and a child added to a visible parent stays
    // hidden until it is shown. Hidden, neither button would be judged.
    close->show();
    back->show();
    WidgetDriver::settle();
    QStringList faults = primaryControlFaults(driver);
    faults.sort();
    ASSERT_EQ(faults.size(), 2) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults[0].startsWith(
        QStringLiteral("«cerrar-caja» QPushButton, the main button, is not whole in view without scrolling")))
        << faults[0].toStdString();
    EXPECT_TRUE(
        faults[1].startsWith(QStringLiteral("«volver» QPushButton, the way out, is not whole in view")))
        << faults[1].toStdString();
}

// A widget placed in a parent but in none of its layouts sits wherever it was made, over whatever
// the layout put there; one declared placed by hand (an overlay) is meant so.
TEST_F(ScreenChecksTest, StrayWidgetsAreThoseInNoLayoutOfTheirParent) {
    // Checks first that the fixture's window has no strays of its own, then adds three labels that
    // no layout holds. Only the first is one. The counter's parent is a QLineEdit, which has no
    // layout it could be missing from, and the badge is declared as placed by hand.
    EXPECT_TRUE(strayWidgets().isEmpty()) << strayWidgets().join(u'\n').toStdString();
    auto* left = new QLabel(QStringLiteral("Diferencia"), &window);
    left->setObjectName(QStringLiteral("diferencia"));
    left->show();
    auto* counter = new QLabel(QStringLiteral("3"), field);
    counter->show();
    auto* badge = new QLabel(QStringLiteral("2"), &window);
    setPlacedByHand(badge);
    badge->show();
    WidgetDriver::settle();
    EXPECT_EQ(strayWidgets(),
              QStringList{QStringLiteral("«diferencia» QLabel stands in no layout of (no key) "
                                         "QWidget")});
}

/// A list of `rows` rows `rowHeight` px high in a view `height` px high, at the top of `layer`.
QListWidget* listOf(QWidget& layer, int rows, int rowHeight, int height) {
    // Each item is made with the list as its parent, which also appends it. The rows need `rows` ×
    // `rowHeight` px, and `height` decides whether the list has to scroll: 3 rows of 56 px fill
    // 168 px exactly, 20 rows need 1120 and do not fit in 200.
    auto* list = new QListWidget(&layer);
    list->setObjectName(QStringLiteral("lista"));
    list->setGeometry(0, 0, 400, height);
    list->setFrameShape(QFrame::NoFrame);
    for (int i = 0; i < rows; ++i) {
        auto* item = new QListWidgetItem(QStringLiteral("Recibo %1").arg(i), list);
        item->setSizeHint(QSize(380, rowHeight));
    }
    return list;
}

// The limits are tested at their edge. A 150 px view over 150 px cards passes and a 110 px one
// does not; a list inside a scrolling page passes as long as its height equals its rows, since it
// then has nothing to scroll itself. The sideways strip inside the page passes because only up and
// down counts.
TEST_F(ScreenChecksTest, AScrollAreaShowsAWholeRowAndScrollsInsideNoOther) {
    const PlantedCase cases[] = {
        {"a view as high as one card",
         [](QWidget& layer) {
             QWidget* content = scrollingContent(layer, 150);
             keyedButton(QStringLiteral("producto-1"), content, {170, 150})->move(0, 0);
             keyedButton(QStringLiteral("producto-2"), content, {170, 150})->move(0, 160);
         },
         {}},
        {"a view lower than one card",
         [](QWidget& layer) {
             QWidget* content = scrollingContent(layer, 110);
             keyedButton(QStringLiteral("producto-1"), content, {170, 150})->move(0, 0);
         },
         {"«contenido» QScrollArea shows 110 px of rows 150 px high: not one whole row"}},
        {"a list lower than one of its rows",
         [](QWidget& layer) { listOf(layer, 5, 72, 60); },
         {"«lista» QListWidget shows 60 px of rows 72 px high: not one whole row"}},
        {"a list that scrolls inside a scrolling page",
         [](QWidget& layer) {
             QWidget* content = scrollingContent(layer);
             auto* list = listOf(layer, 20, 56, 200);
             // `listOf` puts the list on the layer, so it is handed to the page here. The new
             // parent resets its position, and the move after it sets it again.
             list->setParent(content);
             list->move(0, 100);
         },
         {"«lista» QListWidget scrolls up and down inside «contenido» QScrollArea"}},
        {"a list as high as its rows inside a scrolling page, and a sideways strip",
         [](QWidget& layer) {
             QWidget* content = scrollingContent(layer);
             auto* list = listOf(layer, 3, 56, 168);
             list->setParent(content);
             list->move(0, 100);
             auto* strip = new QScrollArea(content);
             strip->setGeometry(0, 300, 360, 64);
             strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             auto* chips = new QWidget;
             chips->setFixedSize(900, 56);
             strip->setWidget(chips);
         },
         {}},
    };
    for (const PlantedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(faultsOnLayer(c.plant, scrollFaults), c.faults);
    }
}

// The focus a tap leaves is on a field or nothing: a button that holds it was handed it by the program,
// and a hidden field that holds it takes keys nobody sees go in.
TEST_F(ScreenChecksTest, TheFocusIsNeverOnAControlNobodyReachedNorHidden) {
    // A null name means that the case leaves the focus alone; `hidden` is read only when a control
    // is named.
    const struct {
        const char* name;
        const char* focused;
        bool hidden;
        QStringList faults;
    } cases[] = {
        {"a shown field", "motivo", false, {}},
        {"nothing", nullptr, false, {}},
        {"a button",
         "anular",
         false,
         {"«anular» QPushButton holds the focus, which no tap gives it: Enter would press it"}},
        {"a hidden field",
         "motivo",
         true,
         {"«motivo» QLineEdit holds the focus hidden: what is typed goes where nobody sees it"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plant = [](QWidget& layer) {
            auto* reason = new QLineEdit(&layer);
            reason->setObjectName(QStringLiteral("motivo"));
            reason->setGeometry(20, 20, 200, 48);
            auto* confirm = new QPushButton(QStringLiteral("Anular"), &layer);
            confirm->setObjectName(QStringLiteral("anular"));
            confirm->setGeometry(20, 80, 200, 48);
        };
        const auto check = [&c](const WidgetDriver& shown) {
            if (c.focused) {
                QWidget& focused = shown.find(QString::fromLatin1(c.focused));
                // Done here and not while planting, because the layer has to be open first:
                // opening it takes the focus.
                focused.setFocus(Qt::OtherFocusReason);
                if (c.hidden) {
                    // As a field hides with the part that holds it, the focus kept.
                    focused.setAttribute(Qt::WA_WState_Visible, false);
                }
            }
            const QStringList faults = strayFocusFaults(shown);
            if (c.focused) {
                // The flag goes back before the layer closes, so the field is not torn down while
                // Qt holds it for hidden. `faults` was taken just before, while the field still
                // counted as unseen.
                shown.child(QString::fromLatin1(c.focused)).setAttribute(Qt::WA_WState_Visible, true);
            }
            return faults;
        };
        EXPECT_EQ(faultsOnLayer(plant, check), c.faults);
    }
}

// A digit goes where the screen draws it goes: into the one field drawn focused, replacing what is
// drawn selected there and nothing else.
TEST_F(ScreenChecksTest, ADigitGoesIntoTheFieldDrawnForIt) {
    /// Hands a digit typed on the layer to `field`, as a layer's own rule for keys typed with nothing
    /// focused does.
    class KeysTo : public QObject {
    public:
        KeysTo(QLineEdit* field, QObject* parent)
            : QObject(parent)
            , m_field(field) {}

    protected:
        // Only key presses are taken over; other events go on as usual. The press is sent straight
        // to the field and then reported as handled, so the layer does not act on it as well. An
        // event sent this way also reaches a field that is hidden, which the last case of the test
        // needs.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() != QEvent::KeyPress) {
                return false;
            }
            QCoreApplication::sendEvent(m_field, event);
            return true;
        }

    private:
        // Not owned: the field and this filter are both children of the layer and go with it.
        QLineEdit* m_field;
    };
    // Each case starts from «recibido» with “36.00” and «parte» with “20”. Where the digit really
    // goes is set by the focus or by `KeysTo`; what the screen promises is set by the focus, the
    // selection and the `takesKeys` property. A case is at fault when the two disagree.
    const struct {
        const char* name;
        /// Sets the layer's fields «recibido» and «parte» as the case needs, after it opened.
        std::function<void(QWidget& layer, QLineEdit& received, QLineEdit& amount)> set;
        QStringList faults;
    } cases[] = {
        {"the focused field, whole text selected",
         [](QWidget&, QLineEdit& received, QLineEdit&) {
             received.setFocus(Qt::OtherFocusReason);
             received.selectAll();
         },
         {}},
        {"the focused field, the cursor at its end",
         [](QWidget&, QLineEdit& received, QLineEdit&) {
             received.setFocus(Qt::OtherFocusReason);
             // Puts the cursor after the text with nothing selected, so the digit goes in beside
             // “36.00” and replaces nothing, as the field showed.
             received.end(false);
         },
         {}},
        {"a field the program selected while another has the focus",
         [](QWidget&, QLineEdit& received, QLineEdit& amount) {
             amount.setFocus(Qt::OtherFocusReason);
             amount.end(false);
             // Selected, but without the focus and without `takesKeys`, so the selection is not
             // drawn and misleads nobody. The next case adds the property, and the same selection
             // becomes two faults.
             received.selectAll();
         },
         {}},
        {"another field drawn as the one the keys go into",
         [](QWidget&, QLineEdit& received, QLineEdit& amount) {
             amount.setFocus(Qt::OtherFocusReason);
             amount.end(false);
             received.selectAll();
             setStyleProperty(&received, "takesKeys", true);
         },
         {"«recibido» QLineEdit was drawn focused, but the digit went into «parte» QLineEdit",
          "«recibido» QLineEdit was drawn with “36.00” selected, but the digit went into «parte» QLineEdit"}},
        {"a field handed the digit with nothing focused, drawn as nothing",
         [](QWidget& layer, QLineEdit& received, QLineEdit&) {
             received.selectAll();
             // With nothing focused the digit reaches «recibido» through the filter, although the
             // field looks idle. It replaces the selected “36.00” with “5”, which gives one fault
             // for the missing focus and one for the selection not drawn. Setting `takesKeys`, as
             // the next case does, clears both.
             layer.installEventFilter(new KeysTo(&received, &layer));
         },
         {"«recibido» QLineEdit took the digit, but was not drawn focused",
          "«recibido» QLineEdit was drawn without a selection, yet the digit replaced “36.00” (now “5”)"}},
        {"a field handed the digit with nothing focused, drawn as the one it goes into",
         [](QWidget& layer, QLineEdit& received, QLineEdit&) {
             received.selectAll();
             setStyleProperty(&received, "takesKeys", true);
             layer.installEventFilter(new KeysTo(&received, &layer));
         },
         {}},
        {"a hidden field handed the digit",
         [](QWidget& layer, QLineEdit&, QLineEdit& amount) {
             amount.hide();
             layer.installEventFilter(new KeysTo(&amount, &layer));
         },
         {"«parte» QLineEdit took the digit, not shown"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plant = [](QWidget& layer) {
            auto* received = new QLineEdit(QStringLiteral("36.00"), &layer);
            received->setObjectName(QStringLiteral("recibido"));
            received->setGeometry(20, 20, 300, 56);
            auto* amount = new QLineEdit(QStringLiteral("20"), &layer);
            amount->setObjectName(QStringLiteral("parte"));
            amount->setGeometry(20, 100, 300, 56);
        };
        const auto check = [&c](const WidgetDriver& shown) {
            QWidget& layer = shown.topLayer();
            // Runs on the open and settled layer, since opening would undo a focus set earlier.
            // What it changed is settled again before the digit is typed, because the check
            // compares with what the fields drew just before the key.
            c.set(layer, shown.child<QLineEdit>(QStringLiteral("recibido")),
                  shown.child<QLineEdit>(QStringLiteral("parte")));
            WidgetDriver::settle();
            return nextKeyFaults(shown);
        };
        EXPECT_EQ(faultsOnLayer(plant, check), c.faults);
    }
}

TEST_F(ScreenChecksTest, ATextThatCarriesAnAmountIsNeverCut) {
    const PlantedCase cases[] = {
        {"an amount whole, a name cut, an amount scrolled half away",
         [](QWidget& layer) {
             auto* price = new QLabel(QStringLiteral("S/ 18.00"), &layer);
             price->move(20, 20);
             price->adjustSize();
             auto* name = new QLabel(QStringLiteral("Leche de tigre"), &layer);
             // Far too narrow for its text, but the text carries no amount, so this check leaves
             // it alone.
             name->setGeometry(20, 60, 30, 20);
             auto* scrolled = new QLabel(QStringLiteral("S/ 32.00"), scrollingContent(layer, 160));
             // At y = 150 in a 160 px view only the first 10 px show. That is no fault, since
             // scrolling brings the rest into view; the card further down cuts its price for good.
             scrolled->move(20, 150);
             scrolled->adjustSize();
         },
         {}},
        {"an amount narrower than its text",
         [](QWidget& layer) {
             auto* total = new QLabel(QStringLiteral("S/ 1,234.00"), &layer);
             total->setObjectName(QStringLiteral("total"));
             total->setGeometry(20, 20, 40, 30);
         },
         {"«total» QLabel “S/ 1,234.00” does not fit its 40×30 px"}},
        {"an amount in a label that answers a small minimum of its own, in a font too large for it",
         [](QWidget& layer) {
             // As a figure that scales itself down to fit does, but left at its largest size.
             class ShrinkingLabel : public QLabel {
             public:
                 using QLabel::QLabel;
                 // Answers 40 px as the least width, exactly what the label gets. A check that
                 // trusted this hint would find nothing wrong, so the case holds only if the text
                 // is measured in the label's own font, here 26 px high.
                 QSize minimumSizeHint() const override { return {40, QLabel::minimumSizeHint().height()}; }
             };
             auto* change = new ShrinkingLabel(QStringLiteral("S/ 30.00"), &layer);
             change->setObjectName(QStringLiteral("vuelto"));
             QFont large = change->font();
             large.setPixelSize(26);
             change->setFont(large);
             change->setGeometry(20, 20, 40, 36);
         },
         {"«vuelto» QLabel “S/ 30.00” does not fit its 40×36 px"}},
        {"an amount on two lines, one wider than the label",
         [](QWidget& layer) {
             // The width has to be measured line by line: the short first line says nothing about
             // the second, which is too wide for 60 px.
             auto* lines = new QLabel(QStringLiteral("Vuelto\nS/ 1,234.00"), &layer);
             lines->setObjectName(QStringLiteral("lineas"));
             lines->setGeometry(20, 20, 60, 60);
         },
         {"«lineas» QLabel “Vuelto\nS/ 1,234.00” does not fit its 60×60 px"}},
        {"an amount cut by its card",
         [](QWidget& layer) {
             auto* card = new QWidget(&layer);
             card->setGeometry(20, 20, 200, 40);
             auto* price = new QLabel(QStringLiteral("S/ 36.00"), card);
             price->setObjectName(QStringLiteral("precio"));
             // The card covers y = 20 to 60 and the price starts at 20 + 30 = 50, so 10 of its 20
             // px are inside the card and show.
             price->setGeometry(10, 30, 120, 20);
         },
         {"«precio» QLabel “S/ 36.00” is cut: (30,50 120×10) of it shows, (30,50 120×20)"}},
        {"an amount cut with an ellipsis",
         [](QWidget& layer) {
             auto* price = new ElidedLabel(QStringLiteral("Agregar · S/ 36.00"), 1, &layer);
             price->setObjectName(QStringLiteral("agregar"));
             price->setGeometry(20, 20, 60, 30);
         },
         {"«agregar» tepali::ElidedLabel “Agregar · S/ 36.00” does not fit its 60×30 px"}},
        {"an amount on a button too narrow for it",
         [](QWidget& layer) {
             keyedButton(QStringLiteral("Cobrar S/ 1,218.00"), &layer, {60, 56})->move(20, 20);
         },
         {"«Cobrar S/ 1,218.00» QPushButton “Cobrar S/ 1,218.00” does not fit its 64×56 px"}},
        {"an amount half under a footer",
         [](QWidget& layer) {
             auto* page = new QWidget(&layer);
             page->setGeometry(0, 0, 400, 300);
             auto* change = new QLabel(QStringLiteral("Vuelto S/ 2.00"), page);
             change->setObjectName(QStringLiteral("vuelto"));
             // Runs from y = 220 to 240 while the footer starts at 228, so 12 px are hidden across
             // the label's full width of 200 px, not only where its letters are.
             change->setGeometry(20, 220, 200, 20);
             (new QWidget(page))->setGeometry(0, 228, 400, 72);
         },
         {"«vuelto» QLabel “Vuelto S/ 2.00” is covered by (no key) QWidget: (20,228 200×12) of it hidden"}},
    };
    for (const PlantedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(faultsOnLayer(c.plant, cutAmountFaults), c.faults);
    }
}

/// A white card with a hairline border, as the kit's cards are drawn, `size` big at `at` of `parent`.
class BorderedCard : public QWidget {
public:
    BorderedCard(QWidget* parent, QRect where)
        : QWidget(parent) {
        setGeometry(where);
    }

protected:
    // A one pixel pen draws the right and bottom edges just outside the rectangle it is given, so
    // the rectangle is made 1 px smaller to keep them in the widget. For the card of height 1 it
    // becomes a line in the border's colour, and that is the divider one case relies on.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QColor(0xe5, 0xe7, 0xeb));
        painter.setBrush(Qt::white);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

/// A white page over the whole of `layer`, as a sheet's or a page's surface.
QWidget* whitePage(QWidget& layer) {
    // Gives the layer an even ground, so that a row between two controls is equal to the row above
    // it and counts as showing nothing.
    return new BorderedCard(&layer, QRect(0, 0, 400, 300));
}

// A band where nothing shows, however it came to be empty (a hidden part's kept room, an empty
// box, a card with nothing inside), is room a phone cannot spare; a control's height of it is a
// fault, a gap of the kit's spacing is none.
TEST_F(ScreenChecksTest, ALayerShowsNoBandOfNothingTallerThanAControl) {
    // The rows named can be traced. In the first case the upper button fills rows 20 to 75. Row 76
    // differs from the row above, so it still shows something, and the band runs from 77 to 159,
    // just before the button at 160: 83 rows, more than the 64 allowed. In the second the band
    // starts at 41, inside the label's 20 to 49, because a label counts only where something is
    // drawn.
    const PlantedCase cases[] = {
        {"a hidden part's room between two buttons",
         [](QWidget& layer) {
             QWidget* page = whitePage(layer);
             keyedButton(QStringLiteral("arriba"), page)->move(20, 20);
             auto* kept = new QLabel(QStringLiteral("Subtotal"), page);
             kept->setGeometry(20, 90, 200, 60);
             kept->hide();
             keyedButton(QStringLiteral("abajo"), page)->move(20, 160);
         },
         {"«arriba» QPushButton has nothing shown under it for 83 px (rows 77–159 of (no key) "
          "tepali::WindowLayer), down to «abajo» QPushButton"}},
        {"a sheet the layer places by hand, with its discount's room kept empty",
         [](QWidget& layer) {
             QWidget* sheet = whitePage(layer);
             setPlacedByHand(sheet);
             auto* due = new QLabel(QStringLiteral("S/ 18.00"), sheet);
             due->setObjectName(QStringLiteral("total"));
             due->setGeometry(20, 20, 200, 30);
             keyedButton(QStringLiteral("nombre-comanda-cobro"), sheet)->move(20, 130);
         },
         {"«total» QLabel has nothing shown under it for 89 px (rows 41–129 of (no key) "
          "tepali::WindowLayer), down to «nombre-comanda-cobro» QPushButton"}},
        {"a card with nothing under its title",
         [](QWidget& layer) {
             QWidget* page = whitePage(layer);
             // Its lower border lies at row 10 + 209 = 219 and ends the band at 218. From 38 that
             // makes 181 rows. The border has no name to give, so the line names the next thing
             // that has one, the button under the card.
             auto* card = new BorderedCard(page, QRect(20, 10, 360, 210));
             auto* title = new QLabel(QStringLiteral("Turno"), card);
             title->setObjectName(QStringLiteral("titulo-turno"));
             title->setGeometry(16, 12, 200, 20);
             keyedButton(QStringLiteral("abajo"), page)->move(20, 236);
         },
         {"«titulo-turno» QLabel has nothing shown under it for 181 px (rows 38–218 of (no key) "
          "tepali::WindowLayer), down to «abajo» QPushButton"}},
        {"gaps of the kit's spacing",
         [](QWidget& layer) {
             QWidget* page = whitePage(layer);
             for (int i = 0; i < 3; ++i) {
                 // The buttons stand 88 px apart and are 56 px high, so 32 px stay free between
                 // them, the widest step of the kit's spacing.
                 keyedButton(QStringLiteral("boton-%1").arg(i), page)->move(20, 8 + i * (56 + 32));
             }
         },
         {}},
        {"a divider between two gaps",
         [](QWidget& layer) {
             QWidget* page = whitePage(layer);
             keyedButton(QStringLiteral("arriba"), page)->move(20, 20);
             // The buttons leave 82 px between them, from 76 to 158, which would be a fault. The
             // line at 116 parts that room into two runs of about 40 rows, each under the limit.
             new BorderedCard(page, QRect(20, 116, 360, 1));
             keyedButton(QStringLiteral("abajo"), page)->move(20, 158);
         },
         {}},
        {"a tall empty field",
         [](QWidget& layer) {
             QWidget* page = whitePage(layer);
             keyedButton(QStringLiteral("arriba"), page)->move(20, 10);
             auto* notes = new QPlainTextEdit(page);
             notes->setObjectName(QStringLiteral("nota"));
             // Its 150 px hold no text, yet they are no band: a field counts over its whole
             // height, because a person can tap and write there.
             notes->setGeometry(20, 76, 360, 150);
             keyedButton(QStringLiteral("abajo"), page)->move(20, 236);
         },
         {}},
        {"the room under the end of a list",
         [](QWidget& layer) {
             QWidget* page = whitePage(layer);
             auto* list = new QListWidget(page);
             list->setGeometry(0, 0, 400, 220);
             list->addItems({QStringLiteral("Recibo 1"), QStringLiteral("Recibo 2")});
             // Stands 16 px under the list. The list's two short rows leave much of its 220 px
             // empty, but that room lies after the end of what it scrolls and is not counted.
             keyedButton(QStringLiteral("abajo"), page)->move(20, 236);
         },
         {}},
        {"the barrier around a dialog's card",
         [](QWidget& layer) {
             // Leaves about 100 rows of bare layer above and below the card. They lie outside what
             // the layer shows and not between two shown things.
             auto* card = new BorderedCard(&layer, QRect(40, 100, 320, 96));
             keyedButton(QStringLiteral("aceptar"), card)->move(20, 20);
         },
         {}},
    };
    for (const PlantedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(faultsOnLayer(c.plant, [](const WidgetDriver& d) { return emptyBandFaults(d); }), c.faults);
    }
}

// Three kinds of parentless widget are told apart. The menu was not shown but is a pop-up by its
// nature, and the second window was shown once, so neither is named even though both are hidden
// now. The label was neither placed nor shown and is the stray.
TEST_F(ScreenChecksTest, StrayWidgetsAreTheParentlessOnesNeverShown) {
    QMenu menu;
    menu.addAction(QStringLiteral("Copiar"));
    QWidget other;
    other.show();
    other.hide();
    EXPECT_TRUE(strayWidgets().isEmpty()) << strayWidgets().join(u'\n').toStdString();
    {
        // Lives only inside these braces, so the last expectation can show that the fault goes as
        // soon as the widget does.
        QLabel names(QStringLiteral("2 × Término medio"));
        names.setObjectName(QStringLiteral("resumen-grupo-1"));
        EXPECT_EQ(strayWidgets(), QStringList{QStringLiteral("«resumen-grupo-1» QLabel")});
    }
    EXPECT_TRUE(strayWidgets().isEmpty()) << strayWidgets().join(u'\n').toStdString();
}

} // namespace
} // namespace tepali::test
