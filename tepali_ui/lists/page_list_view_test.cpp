#include "tepali_ui/lists/page_list_view.h"

#include <QPaintEvent>
#include <QRegion>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include "tepali_ui/testing/theme_fixture.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

/// Gathers what a widget is asked to paint.
class PaintedRegion : public QObject {
public:
    QRegion region;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            region += static_cast<QPaintEvent*>(event)->region();
        }
        return QObject::eventFilter(watched, event);
    }
};

using PageListViewTest = ThemedTest;

// A long list answers the change of one row at once only if the rows that keep their height keep
// their places and only the changed row is painted again; a row that grows pushes the rows below.
TEST_F(PageListViewTest, AChangedRowIsPaintedAloneUnlessItsHeightChanges) {
    const struct {
        const char* name;
        QString text;
        bool grows;
    } cases[] = {
        {"the same height", QStringLiteral("Dos, cambiado"), false},
        {"a line more", QStringLiteral("Dos\ncon otra línea"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStandardItemModel rows;
        for (const char* text : {"Uno", "Dos", "Tres", "Cuatro"}) {
            rows.appendRow(new QStandardItem(QString::fromUtf8(text)));
        }
        PageListView view;
        view.setModel(&rows);
        view.resize(320, view.height());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        test::WidgetDriver::settle();
        const int heightBefore = view.height();
        const QRect changedBefore = view.visualRect(rows.index(1, 0));
        PaintedRegion painted;
        view.viewport()->installEventFilter(&painted);

        rows.item(1)->setText(c.text);
        test::WidgetDriver::settle();

        const QRect changed = view.visualRect(rows.index(1, 0));
        const int grown = changed.height() - changedBefore.height();
        EXPECT_EQ(grown > 0, c.grows);
        EXPECT_EQ(view.height(), heightBefore + grown) << "the view stays as tall as its rows";
        EXPECT_EQ(view.visualRect(rows.index(2, 0)).top(), changed.bottom() + 1);
        EXPECT_EQ(view.visualRect(rows.index(3, 0)).top(), view.visualRect(rows.index(2, 0)).bottom() + 1);
        if (!c.grows) {
            EXPECT_FALSE(painted.region.isEmpty());
            const QRect beyond = painted.region.subtracted(changed).boundingRect();
            EXPECT_TRUE(beyond.isEmpty())
                << "only the changed row is painted, not y " << beyond.top() << " to " << beyond.bottom();
        }
    }
}

} // namespace
} // namespace tepali
