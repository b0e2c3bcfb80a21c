#include "tepali_ui/widgets/application_watch.h"

#include <memory>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/testing/theme_fixture.h"

namespace tepali {
namespace {

using ApplicationWatchTest = ThemedTest;

const QEvent::Type kPing = static_cast<QEvent::Type>(QEvent::User + 17);

int pingsHeard(ApplicationWatch& watch, bool start) {
    int heard = 0;
    if (start) {
        watch.filterEvents([&heard](QObject*, QEvent* event) {
            heard += event->type() == kPing ? 1 : 0;
            return false;
        });
    }
    QObject target;
    QEvent ping(kPing);
    QCoreApplication::sendEvent(&target, &ping);
    return heard;
}

// A handler runs only between its start and its stop, and a stop from inside the handler (a key
// that closes its keypad's page) leaves the event whole.
TEST_F(ApplicationWatchTest, AWatchHearsOnlyBetweenItsStartAndItsStop) {
    ApplicationWatch watch;
    EXPECT_EQ(pingsHeard(watch, false), 0) << "nothing before the start";
    EXPECT_EQ(pingsHeard(watch, true), 1);
    watch.stop();
    EXPECT_EQ(pingsHeard(watch, false), 0) << "nothing after the stop";

    int heard = 0;
    watch.filterEvents([&watch, &heard](QObject*, QEvent* event) {
        if (event->type() == kPing) {
            ++heard;
            watch.stop();
        }
        return false;
    });
    QObject target;
    for (int i = 0; i < 2; ++i) {
        QEvent ping(kPing);
        QCoreApplication::sendEvent(&target, &ping);
    }
    EXPECT_EQ(heard, 1);
}

/// A dialog that follows the focus, as the kit's layers do, and says whether it was told of a
/// change once its own part was gone.
class FollowingDialog : public QDialog {
public:
    FollowingDialog(QWidget* window, QStringList& heard)
        : QDialog(window, Qt::SubWindow) {
        auto* field = new QLineEdit;
        (new QVBoxLayout(this))->addWidget(field);
        show();
        field->setFocus();
        m_focus.followFocus([&heard, gone = m_gone](QWidget*, QWidget*) {
            heard.append(*gone ? QStringLiteral("ido") : QStringLiteral("vivo"));
        });
    }
    ~FollowingDialog() override { *m_gone = true; }

private:
    std::shared_ptr<bool> m_gone = std::make_shared<bool>(false);
    ApplicationWatch m_focus;
};

// A dialog's base class hides it on the way out, which moves the focus: by then the dialog's own
// members are gone, and a handler that read them would read freed memory.
TEST_F(ApplicationWatchTest, AnOwnerIsNeverToldOnceItsOwnPartIsGone) {
    QWidget window;
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    QStringList heard;
    auto* dialog = new FollowingDialog(&window, heard);
    window.setFocus();
    EXPECT_EQ(heard, QStringList{QStringLiteral("vivo")}) << "a change while the dialog is whole is told";
    dialog->findChild<QLineEdit*>()->setFocus();
    heard.clear();
    delete dialog;
    EXPECT_EQ(heard, QStringList{}) << "the focus moved by the base class's destructor";
}

// The theme is applied again (a test, a setting changed): each rule stays one, or it would act twice.
TEST_F(ApplicationWatchTest, ARuleIsInstalledOnceHoweverOftenItIsAsked) {
    QObject application;
    int built = 0;
    const auto make = [&built](QObject* parent) {
        ++built;
        return new QObject(parent);
    };
    for (int i = 0; i < 3; ++i) {
        installOnce(application, QStringLiteral("regla"), make);
    }
    installOnce(application, QStringLiteral("otra-regla"), make);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(application.findChildren<QObject*>(QStringLiteral("regla")).size(), 1);
    EXPECT_EQ(application.findChildren<QObject*>(QStringLiteral("otra-regla")).size(), 1);
}

} // namespace
} // namespace tepali
