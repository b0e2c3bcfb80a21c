#pragma once

#include <QColor>
#include <QIcon>

namespace tepali {

/// A plus at `size` logical pixels, for buttons that add ("Nueva pestaña", "Agregar platos"): the
/// kit's `TepaliIcon::add`.
QIcon plusIcon(int size, const QColor& color);

/// A pencil at `size` logical pixels, for what edits ("Editar", a pending line): the kit's
/// `TepaliIcon::pencil`.
QIcon pencilIcon(int size, const QColor& color);

} // namespace tepali
