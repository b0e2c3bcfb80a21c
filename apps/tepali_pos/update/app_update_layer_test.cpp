/*
 * Checks how the update banner, the steps dialog and the window's other layers share one window.
 * Each test starts with show(), which builds a checker over an in-memory list, puts an
 * AppUpdateLayer around an empty page and runs one check, so that build 54 is offered over the
 * installed 53. Most steps then tap controls by object name, while the tests on stacking and
 * geometry send mouse clicks to window coordinates, where a covering widget would take them. The
 * link opener given to the layer records each address in `opened` and answers `opens`, so a test
 * decides whether the browser could be opened.
 */
#include "apps/tepali_pos/update/app_update_layer.h"

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "apps/tepali_pos/update/app_update_steps_dialog.h"
#include "apps/tepali_pos/update/app_update_checker.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/cash/cash_page.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"
#include "apps/tepali_pos/update/app_update_banner.h"
#include "apps/tepali_pos/testing/child_widget.h"

namespace tepali {
namespace {

/// A window whose update layer follows a checker of installed build 53 over a fixed list.
class AppUpdateLayerTest : public PosThemedTest {
protected:
    // Must run first in a test: `layer` and `checker` are null until then. Without a navigator the
    // layer gets null in place of the window, and its update button opens the download with no
    // dialog between.
    void show(const std::string& file, const QString& platform = QStringLiteral("pos_windows"),
              bool withNavigator = true, bool mandatory = false) {
        list = Json{
            {platform.toStdString(),
             {{"version", "0.54.0"},
              {"build", 54},
              {"url", "https://" + BuildSettings::downloadHost().toStdString() + "/descargas/" + file}}}};
        // "importante" holds a build number. With 54 there and 53 installed,
        // checker->value()->mandatory() is true.
        if (mandatory) {
            (*list)[platform.toStdString()]["importante"] = 54;
        }
        checker = std::make_unique<AppUpdateChecker>(
            platform, AppVersion(QStringLiteral("0.53.0"), 53),
            QUrl(QStringLiteral("https://descargas.example/descargas/versiones.json")),
            [this](QUrl) -> QCoro::Task<std::optional<Json>> {
                // The list is read when a check runs, not when the checker is built, so each
                // check() answers what `list` holds at that moment.
                const std::optional<Json> answer = list;
                co_return answer;
            });
        // The layer and its "later" callback keep this plain pointer, so the checker must outlive
        // the layer.
        AppUpdateChecker* shown = checker.get();
        layer = new AppUpdateLayer(
            shown, QStringLiteral("Tepali POS"), [shown] { shown->later(); },
            [this](QUrl address) -> QCoro::Task<bool> {
                // The address is recorded before the answer, so a failed opening is counted in
                // `opened` too.
                opened.append(address);
                co_return opens;
            },
            withNavigator ? &window : nullptr, new QWidget, &window);
        // The window has no layout set here, so the layer gets the window's 1024 x 700 by hand.
        // The geometry checks count on both being equal.
        layer->resize(1024, 700);
        window.resize(1024, 700);
        window.show();
        // The check runs to its end with the window already shown; the events it posted are then
        // handled, so the banner is in place when show() returns.
        test::awaitTask(checker->check());
        QApplication::processEvents();
    }

    void TearDown() override {
        // The layer goes before the checker it points to. Left to `window`, its parent, it would
        // be deleted only with the fixture's members, after the reset below. Deleting it here also
        // takes it off the parent, so it is not deleted twice.
        delete layer;
        checker.reset();
        PosThemedTest::TearDown();
    }

    // Needs show() with a navigator. The dialog may come up only after the tap returns, hence the
    // wait; it belongs to the window, so the caller must not delete it.
    AppUpdateStepsDialog* openSteps() {
        driver.tap(QStringLiteral("aviso-actualizacion-actualizar"));
        EXPECT_TRUE(test::WidgetDriver::waitUntil(
            [&] { return window.findChild<AppUpdateStepsDialog*>() != nullptr; }));
        return &test::childOf<AppUpdateStepsDialog>(window);
    }

    /// Whether a real click in the window at the middle of the shown control `key` lands on it.
    bool reached(const QString& key) const {
        QWidget& control = driver.find(key);
        // childAt() answers the deepest widget at that point, which may be a part inside the
        // control, so a descendant counts as a hit as well.
        QWidget* hit = window.childAt(control.mapTo(&window, control.rect().center()));
        return hit == &control || control.isAncestorOf(hit);
    }

    /// Clicks the window at the middle of the shown control `key`, as a finger does.
    void clickInWindow(const QString& key) const {
        QWidget& control = driver.find(key);
        // The event goes to the native window, so Qt picks the receiver by position and a layer
        // covering the control would get the click. windowHandle() exists only once the window has
        // been shown.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          control.mapTo(&window, control.rect().center()));
        test::WidgetDriver::settle();
    }

    // What the checker's fetch answers; empty until show() fills it.
    std::optional<Json> list;
    std::unique_ptr<AppUpdateChecker> checker;
    QWidget window;
    // A child of `window`, deleted early by TearDown().
    AppUpdateLayer* layer = nullptr;
    QList<QUrl> opened;
    // The opener's answer, read at each call. It starts as false, so a browser that fails is the
    // default.
    bool opens = false;
    test::WidgetDriver driver{&window};
};

TEST_F(AppUpdateLayerTest, TheBannerFollowsTheCheckerAndLaterHidesIt) {
    show("tepali-pos-54.exe");
    ASSERT_NE(layer->banner(), nullptr);
    saveScreenshot(&window, QStringLiteral("update-layer-banner"));
    driver.tap(QStringLiteral("aviso-actualizacion-despues"));
    QApplication::processEvents();
    // The button runs checker->later(), and the layer drops its banner in turn: banner() is null
    // whenever none is shown.
    EXPECT_EQ(layer->banner(), nullptr);
}

TEST_F(AppUpdateLayerTest, TheWindowsStepsStayOpenWithTheAddressWhenTheBrowserFails) {
    show("tepali-pos-54.exe");
    AppUpdateStepsDialog* dialog = openSteps();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("titulo-dialogo")).text(),
              QStringLiteral("Actualizar Tepali POS a la 0.54.0"));
    EXPECT_NE(dialog->findChild<QLabel*>(QStringLiteral("actualizar-aviso-windows")), nullptr);
    EXPECT_EQ(AppUpdateStepsDialog::_windowsSteps(*checker->value(), QStringLiteral("Tepali POS")).first(),
              QStringLiteral("1. Toca «Descargar»: se baja tepali-pos-54.exe."));
    driver.tap(QStringLiteral("actualizar-descargar"));
    // The opener is a coroutine, so the message is awaited rather than read straight after the
    // tap.
    auto& error = driver.waitShown<QLabel>(QStringLiteral("actualizar-error"));
    EXPECT_EQ(error.text(), QStringLiteral("No se pudo abrir el navegador. Ábrelo y entra a ") +
                                checker->value()->url().toString());
    // The button was disabled during the attempt; it must be back for the second try below.
    EXPECT_TRUE(driver.find<QPushButton>(QStringLiteral("actualizar-descargar")).isEnabled());
    ASSERT_EQ(opened.size(), 1);
    saveScreenshot(&window, QStringLiteral("update-steps-windows-failed"));

    // The same dialog asks the opener again, which now answers true, and only then does the dialog
    // close.
    opens = true;
    driver.tap(QStringLiteral("actualizar-descargar"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !window.findChild<AppUpdateStepsDialog*>(); }));
}

TEST_F(AppUpdateLayerTest, WithoutANavigatorUpdateOpensTheDownloadItself) {
    show("tepali-pos-54.exe", QStringLiteral("pos_windows"), false);
    driver.tap(QStringLiteral("aviso-actualizacion-actualizar"));
    // `opens` is still false here: the test looks only at which address was asked for, not at what
    // follows a failure.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened.first(), checker->value()->url());
    EXPECT_EQ(window.findChild<AppUpdateStepsDialog*>(), nullptr);
}

TEST_F(AppUpdateLayerTest, AnAndroidFileShowsTheAndroidSteps) {
    show("tepali-pos-54.apk", QStringLiteral("pos_android"));
    AppUpdateStepsDialog* dialog = openSteps();
    ASSERT_NE(dialog, nullptr);
    // This label exists only among the Windows steps, so its absence tells that the Android list
    // was chosen.
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("actualizar-aviso-windows")), nullptr);
    saveScreenshot(&window, QStringLiteral("update-steps-android"));
}

// Dialogs and sheets cover the window, yet the banner stays over them where it lies, whether they
// opened before or after it, and its buttons take a real click there (not the barrier under it).
TEST_F(AppUpdateLayerTest, TheBannerStaysAboveDialogsAndSheetsAndTakesClicks) {
    show("tepali-pos-54.exe");
    // The clicks below go through the native window, so it has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto at = [this](const QString& key) {
        auto* button = window.findChild<QPushButton*>(key);
        // The point (-1, -1) lies outside the window, so with the button missing childAt() finds
        // nothing and onTop() answers false instead of crashing.
        return button ? button->mapTo(&window, button->rect().center()) : QPoint(-1, -1);
    };
    // True when the topmost widget at the button's middle belongs to the banner, that is, when no
    // dialog, sheet or barrier lies over it there.
    const auto onTop = [this, &at](const QString& key) {
        QWidget* hit = window.childAt(at(key));
        return hit && layer->banner() && layer->banner()->isAncestorOf(hit);
    };
    const auto click = [this, &at](const QString& key) {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at(key));
    };
    const QString update = QStringLiteral("aviso-actualizacion-actualizar");
    const QString later = QStringLiteral("aviso-actualizacion-despues");

    AdaptiveSheet* sheet =
        openAdaptiveSheet(&window, [](AdaptiveSheet*) { return new QLabel(QStringLiteral("Mesa 4")); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->isVisible(); }, 5000));
    EXPECT_TRUE(onTop(update)) << "a sheet opened while the banner shows";

    click(update);
    AppUpdateStepsDialog* steps = nullptr;
    // The single "=" is meant: it stores the dialog found and tests it for null, so `steps` is set
    // once the wait succeeds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (steps = window.findChild<AppUpdateStepsDialog*>()); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps->isVisible(); }, 5000));
    EXPECT_TRUE(sheet->isVisible()) << "the click went to the banner, not to the sheet's barrier";
    EXPECT_TRUE(onTop(update)) << "a dialog opened from the banner";
    EXPECT_TRUE(onTop(later));

    // Looked for among direct children only, so that a widget nested deeper in the layer is not
    // taken for the page.
    const QWidget* page = layer->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->y(), layer->banner()->height()) << "the page starts under the banner";
    click(later);
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->banner() == nullptr; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->y() == 0; }, 5000));
    EXPECT_EQ(sheet->geometry(), window.rect()) << "without a banner a layer takes the whole window";
    // Nothing in the list changed, yet a fresh check offers build 54 again after "later", so the
    // banner returns while the sheet and the dialog are still open.
    test::awaitTask(checker->check());
    ASSERT_NE(layer->banner(), nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(onTop(update)) << "a banner that appears over open layers";
    // The banner spans the full 1024 of the window's width from its top left corner; only its
    // height is left to its content.
    EXPECT_EQ(layer->banner()->geometry(), QRect(0, 0, 1024, layer->banner()->height()));
    EXPECT_EQ(sheet->geometry().top(), layer->banner()->height()) << "open layers move below it";
    saveScreenshot(&window, QStringLiteral("update-banner-over-dialogs"));
}

// While an update is offered, a page, a dialog or a sheet takes the window below the banner: the
// control at its top (the page's back arrow and title, a tall dialog's first button, a sheet's close
// button) takes a real click there and closes it, and so does the banner's, even for a mandatory
// update, which cannot be put off.
TEST_F(AppUpdateLayerTest, LayersOpenedUnderABannerTakeTheWindowBelowIt) {
    show("tepali-pos-54.exe", QStringLiteral("pos_windows"), true, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_NE(layer->banner(), nullptr);
    ASSERT_TRUE(checker->value()->mandatory());
    // At 2000 high against a window of 700, this makes a layer use all the height it may take, so
    // its first control ends up right under the banner.
    const auto tall = [] {
        auto* filler = new QWidget;
        filler->setFixedHeight(2000);
        return filler;
    };
    // `open` builds and shows a layer, `topKeys` are controls that must be reachable besides the
    // closing one, and `closeKey` is the control whose click must close the layer.
    const struct {
        const char* name;
        std::function<WindowLayer*()> open;
        QStringList topKeys;
        QString closeKey;
    } cases[] = {
        {"a page",
         [this] {
             auto* page = new CashPage(&window, QStringLiteral("Historial de caja"));
             auto* refresh = new QPushButton(QStringLiteral("Actualizar"));
             refresh->setObjectName(QStringLiteral("accion-pagina"));
             page->addAction(refresh);
             page->body()->addWidget(new QWidget, 1);
             page->open();
             return page;
         },
         {QStringLiteral("titulo-pagina"), QStringLiteral("accion-pagina")},
         QStringLiteral("volver")},
        {"a dialog taller than the window",
         [this, &tall] {
             auto* dialog = new PosDialog(&window, PosDialogOptions{});
             // The cancel button goes in before the filler, so it is the topmost control and the
             // first one a banner would cover.
             auto* cancel = dialog->cancelButton();
             dialog->column()->addWidget(cancel);
             dialog->column()->addWidget(tall());
             dialog->open();
             return dialog;
         },
         {},
         QStringLiteral("cancelar-dialogo")},
        {"a sheet taller than the window",
         [this, &tall] {
             return openAdaptiveSheet(&window, [&tall](AdaptiveSheet*) {
                 auto* content = new QWidget;
                 auto* column = new QVBoxLayout(content);
                 column->addWidget(new AdaptiveSheetClose(content), 0, Qt::AlignRight);
                 column->addWidget(tall());
                 return content;
             });
         },
         {},
         QStringLiteral("cerrar-ventana")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A layer may delete itself when it closes; the QPointer then turns null instead of
        // dangling.
        QPointer<WindowLayer> shown = c.open();
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return shown->isVisible(); }));
        const int below = layer->banner()->height();
        // With a banner 60 high, for example, the layer must lie at (0, 60) and measure 1024 x
        // 640.
        EXPECT_EQ(shown->geometry(), QRect(0, below, window.width(), window.height() - below));
        for (const QString& key : c.topKeys) {
            EXPECT_TRUE(reached(key)) << key.toStdString();
        }
        EXPECT_TRUE(reached(QStringLiteral("aviso-actualizacion-actualizar")));
        // Takes the second word of the name: "a dialog taller than the window" gives
        // "update-banner-over-dialog".
        saveScreenshot(&window, QStringLiteral("update-banner-over-") +
                                    QString::fromLatin1(c.name).section(u' ', 1, 1));
        EXPECT_TRUE(reached(c.closeKey));
        clickInWindow(c.closeKey);
        // Either way of closing passes: the layer deleted itself or is only hidden.
        EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return !shown || !shown->isVisible(); }))
            << "closed by a click on its own control";
        // Clears away a layer that is still there, so that it cannot cover the next case's one.
        // reject() may already delete it, and deleting the null pointer left then does nothing.
        if (shown) {
            shown->reject();
        }
        delete shown.data();
    }
}

} // namespace
} // namespace tepali
