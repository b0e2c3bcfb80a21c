#pragma once

#include <QObject>

#include "tepali_ui/widgets/application_watch.h"

class QAbstractButton;
class QWidget;

namespace tepali::test {

/// Presses `action` on a confirming Enter (`confirmsOnEnter`) that reaches `page`, as the sheets do
/// from their hearing of the whole application.
class EnterPresses : public QObject {
public:
    EnterPresses(QWidget* page, QAbstractButton* action);

private:
    QWidget* m_page;
    QAbstractButton* m_action;
    ApplicationWatch m_keys;
};

} // namespace tepali::test
