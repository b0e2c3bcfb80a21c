#pragma once

#include <functional>

#include <QIcon>

class QPainter;

namespace tepali {

/// An icon `size` logical pixels square that `draw` paints on a clear, antialiased, double-density
/// canvas, for the marks the kit's icon set lacks.
QIcon drawnIcon(int size, const std::function<void(QPainter&)>& draw);

} // namespace tepali
