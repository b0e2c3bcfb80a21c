#include "tepali_ui/widgets/window_layer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/testing/theme_fixture.h"

namespace tepali {
namespace {

using WindowLayerTest = ThemedTest;

// Keys typed while a dialog is open must never reach the page under it, and closing the dialog
// gives the page its field back.
TEST_F(WindowLayerTest, AnOpenLayerKeepsTheKeyboardAndGivesItBack) {
    QWidget window;
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("campo-pagina"));
    (new QVBoxLayout(&window))->addWidget(field);
    window.resize(600, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();

    WindowLayer layer(&window);
    auto* column = new QVBoxLayout(&layer);
    for (const QString& key : {QStringLiteral("si"), QStringLiteral("no")}) {
        auto* button = new QPushButton(key);
        button->setObjectName(key);
        column->addWidget(button);
    }
    layer.open();
    EXPECT_EQ(layer.geometry(), window.rect()) << "a layer covers its window";
    EXPECT_EQ(QApplication::focusWidget(), &layer) << "no control of the layer is focused yet";
    EXPECT_FALSE(WindowLayer::isUncovered(field));
    EXPECT_TRUE(WindowLayer::isScope(&layer));
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(visited, (QStringList{QStringLiteral("si"), QStringLiteral("no"), QStringLiteral("si"),
                                    QStringLiteral("no")}))
        << "Tab stays among the layer's controls";

    layer.reject();
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_TRUE(WindowLayer::isUncovered(field));
}

// A list drawn again deletes the control that held the focus: the keys must still reach the layer
// (Escape, Enter), not the window under it.
TEST_F(WindowLayerTest, AFocusedControlThatGoesLeavesTheFocusWithTheLayer) {
    QWidget window;
    window.resize(600, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    WindowLayer layer(&window);
    auto* row = new QPushButton(QStringLiteral("POS-80"));
    (new QVBoxLayout(&layer))->addWidget(row);
    layer.open();
    row->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), row);
    delete row;
    EXPECT_EQ(QApplication::focusWidget(), &layer);
}

} // namespace
} // namespace tepali
