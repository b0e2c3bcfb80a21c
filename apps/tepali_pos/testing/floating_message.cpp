#include "apps/tepali_pos/testing/floating_message.h"

#include <QLabel>
#include <QWidget>

#include "apps/tepali_pos/testing/child_widget.h"

namespace tepali::test {

QString floatingMessage(const QWidget& root) {
    QString text;
    // A message on its way out may still be there: the last one shown is the one on screen.
    for (const QWidget* shown : root.findChildren<QWidget*>(QStringLiteral("mensaje-flotante"))) {
        if (shown->isVisible()) {
            text = childOf<QLabel>(*shown, QStringLiteral("mensaje-flotante-texto")).text();
        }
    }
    return text;
}

} // namespace tepali::test
