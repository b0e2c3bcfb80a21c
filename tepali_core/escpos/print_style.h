#pragma once

#include <QDebug>
#include <QString>

namespace tepali {

/// The size of a paragraph's characters: normal, double height, or double width and height.
enum class PrintSize { normal, tall, big };

/// A paragraph's alignment; its order is the argument of the printer's alignment command.
enum class PrintAlign { left, center, right };

/// "PrintSize.big", "PrintAlign.center", for debugging.
QString toString(PrintSize size);
QString toString(PrintAlign align);
QDebug operator<<(QDebug debug, PrintSize size);
QDebug operator<<(QDebug debug, PrintAlign align);

} // namespace tepali
