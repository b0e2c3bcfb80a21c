/*
 * Runs placeInOrder() twice per case, from nothing to a first order and from that to a second, and
 * compares both the final order and the widgets taken out on the way. One letter stands for one
 * widget, so orders are written as short strings. The layout records removals itself, which shows
 * work that the final order alone would hide.
 */
#include "apps/tepali_pos/sale/ticket/layout_order.h"

#include <QHash>
#include <QLayoutItem>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace tepali {
namespace {

/// A column that notes the widgets taken out of it.
class WatchedColumn : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;

    // Removing a widget from a layout goes through this virtual call, so every removal is noted
    // here, a move included.
    QLayoutItem* takeAt(int index) override {
        QLayoutItem* item = QVBoxLayout::takeAt(index);
        if (item != nullptr && item->widget() != nullptr) {
            taken.append(item->widget()->objectName());
        }
        return item;
    }

    QString taken;
};

// A line added to a long ticket must cost only its own place: the other lines stay in the column,
// and so keep their geometry, instead of being taken out and put back.
TEST(LayoutOrderTest, OnlyTheWidgetsThatWentOrMovedAreTakenOut) {
    // For abcd to bacd, slot 0 holds a, so b is taken from slot 1 and put in front; a, c and d
    // then match and stay. With nothing wanted, the clearing from the back gives cba.
    const struct {
        const char* name;
        QString before;
        QString after;
        QString taken;
    } cases[] = {
        {"one added at the end", "abcd", "abcde", ""},
        {"one added at the start", "abcd", "xabcd", ""},
        {"one removed from the middle", "abcde", "abde", "c"},
        {"two swapped", "abcd", "bacd", "b"},
        {"all gone", "abc", "", "cba"},
        {"from nothing", "", "abc", ""},
        {"the same", "abcd", "abcd", ""},
        {"one replaced", "abcd", "abxd", "c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        auto* layout = new WatchedColumn(&host);
        QHash<QChar, QWidget*> widgets;
        // Makes each letter's widget on first use and reuses it after, so a letter in both orders
        // is the same widget.
        auto widgetsOf = [&](const QString& names) {
            QList<QWidget*> list;
            for (const QChar name : names) {
                if (!widgets.contains(name)) {
                    auto* widget = new QWidget(&host);
                    widget->setObjectName(name);
                    widgets.insert(name, widget);
                }
                list.append(widgets.value(name));
            }
            return list;
        };
        placeInOrder(layout, widgetsOf(c.before));
        // Forgets the first arrangement, so that only the change under test is counted.
        layout->taken.clear();

        placeInOrder(layout, widgetsOf(c.after));
        QString order;
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            order.append(item->widget()->objectName());
            EXPECT_FALSE(item->widget()->isHidden()) << "placed and shown";
        }
        EXPECT_EQ(order, c.after);
        EXPECT_EQ(layout->taken, c.taken);
        for (QWidget* widget : std::as_const(widgets)) {
            if (!c.after.contains(widget->objectName())) {
                EXPECT_TRUE(widget->isHidden()) << "what left is hidden";
                EXPECT_EQ(widget->parentWidget(), &host) << "and kept";
            }
        }
    }
}

} // namespace
} // namespace tepali
