/*
 * Turns a failed child lookup into an error that lists the keys the parent does hold, so a
 * mistyped key shows at once.
 */
#include "apps/tepali_pos/testing/child_widget.h"

#include <QStringList>

#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {

void failMissingChild(const QWidget& parent, const QString& key, const QMetaObject& type) {
    QStringList keys;
    // Searches all depths; a key repeated in several rows is listed once.
    for (const QWidget* child : parent.findChildren<QWidget*>()) {
        if (!child->objectName().isEmpty() && !keys.contains(child->objectName())) {
            keys.append(child->objectName());
        }
    }
    // A key left out is null and reads "any"; a given one is quoted.
    const QString asked =
        key.isNull() ? QStringLiteral("any") : QStringLiteral("«") + key + QStringLiteral("»");
    throw WidgetNotFound(QStringLiteral("No %1 %2 in «%3». Its keys: %4")
                             .arg(QString::fromLatin1(type.className()), asked, parent.objectName(),
                                  keys.join(QStringLiteral(", ")))
                             .toStdString());
}

} // namespace tepali::test
