#pragma once

#include <functional>
#include <optional>

#include <QScrollArea>
#include <QWidget>

#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

/// A grey icon, a title and an optional grey line, centred; scrolls when the room is short.
QWidget* emptyMessage(TepaliIcon icon, const QString& title, const std::optional<QString>& subtitle,
                      const QString& key);

/// The body of a quick tab without dishes, with "Agregar platos" ("agregar-platos-pestana").
QWidget* emptyTab(std::function<void()> onAddPlates);

/// The body of a device without any product: the download under way, or the empty catalogue with,
/// on a linked device, the hint to synchronise.
QWidget* emptyCatalog(bool demo, bool loading);

/// The count of dishes of the shown quick tab and "Editar" ("editar-pestana").
QWidget* tabTools(int count, std::function<void()> onEdit);

} // namespace tepali
