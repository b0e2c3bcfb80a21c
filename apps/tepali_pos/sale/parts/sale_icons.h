#pragma once

#include <QColor>
#include <QIcon>

namespace tepali {

/// A plus drawn at `size` logical pixels, for buttons that add ("Nueva pestaña", "Agregar platos").
QIcon plusIcon(int size, const QColor& color);

/// A pencil drawn at `size` logical pixels, for what edits ("Editar", a pending line).
QIcon pencilIcon(int size, const QColor& color);

} // namespace tepali
