#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_ui/widgets/window_layer.h"

class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace tepali {

/// A full page pushed over the shell: it covers its window, follows its size, and has a top bar
/// with the back arrow ("volver"), the title and the page's own actions at the end. Escape and the
/// arrow close it.
class CashPage : public WindowLayer {
    Q_OBJECT
public:
    CashPage(QWidget* context, const QString& title);

    /// The page under the top bar, where the subclass lays out its content.
    QVBoxLayout* body() const { return m_body; }
    /// Adds `action` at the end of the top bar.
    void addAction(QWidget* action);

    /// Opens `page` and finishes when it is closed.
    static QCoro::Task<> push(CashPage* page);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_bar;
    QVBoxLayout* m_body;
};

} // namespace tepali
