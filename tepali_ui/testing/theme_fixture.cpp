#include "tepali_ui/testing/theme_fixture.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QtMessageHandler>

#include "tepali_ui/theme/motion_preference.h"
#include "tepali_ui/theme/text_scale.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali {

namespace {

QList<QString>& printed() {
    static QList<QString> messages;
    return messages;
}

void record(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // The offscreen platform says so for every window that has size hints, and for every pop-up it
    // opens (a menu raises itself and grabs the keyboard and the mouse): not a fault.
    const bool platformNoise = message.contains(QStringLiteral("does not support propagateSizeHints")) ||
                               message.contains(QStringLiteral("does not support raise()")) ||
                               message.contains(QStringLiteral("does not support grabbing the"));
    if (type != QtDebugMsg && type != QtInfoMsg && !platformNoise) {
        printed().append(message);
    }
}

} // namespace

void ThemedTest::SetUp() {
    printed().clear();
    qInstallMessageHandler(record);
    theme().apply(*qApp);
}

void ThemedTest::TearDown() {
    qInstallMessageHandler(nullptr);
    MotionPreference::setCurrent(nullptr);
    TextScale::setCurrent(1.0);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Dialogs and sheets are layers of their window: they close first, topmost first.
        QList<WindowLayer*> layers = WindowLayer::shownLayers(window);
        std::reverse(layers.begin(), layers.end());
        for (WindowLayer* layer : layers) {
            layer->close();
        }
        window->close();
    }
    // A flow awaiting a dialog closed just now ends here, while the members it writes to still live.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(printed().isEmpty()) << printed().join(u'\n').toStdString();
}

QList<QString> ThemedTest::warnings() {
    return printed();
}

} // namespace tepali
