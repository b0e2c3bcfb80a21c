/*
 * Hears key presses through m_keys and clicks the action when confirmsOnEnter accepts one for the
 * page.
 */
#include "tepali_ui/testing/enter_presses.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

#include "tepali_ui/input/enter_key.h"

namespace tepali::test {

// The page is also the QObject parent, so deleting it deletes this object.
EnterPresses::EnterPresses(QWidget* page, QAbstractButton* action)
    : QObject(page)
    , m_page(page)
    , m_action(action) {
    m_keys.filterEvents([this](QObject*, QEvent* event) {
        if (event->type() == QEvent::KeyPress && confirmsOnEnter(static_cast<QKeyEvent&>(*event), m_page)) {
            m_action->click();
            return true;
        }
        return false;
    });
}

} // namespace tepali::test
