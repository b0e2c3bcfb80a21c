#pragma once

#include <optional>

#include <QColor>
#include <QFont>
#include <QString>

#include "apps/tepali_pos/common/dialog_icons.h"
#include "tepali_ui/theme/tepali_theme.h"

class QLabel;
class QPushButton;

namespace tepali {

/// A wrapping plain-text label of the settings in the text font, keyed `key` when given.
QLabel* settingsText(const QString& text, int pixelSize, QFont::Weight weight, QRgb color,
                     const QString& key = {});

/// A settings button drawn as `variant`, with `icon` in front when given.
QPushButton* settingsButton(const QString& text, const QString& key, ButtonVariant variant,
                            std::optional<AnyIcon> icon = std::nullopt);

/// A white section card titled `title`, `icon` in front, around `body`: the kit's titled settings
/// card for the dialogs' icons as well.
QWidget* settingsCard(const QString& title, const AnyIcon& icon, QWidget* body);

/// A rounded square of `size` with `icon` at 0.55 of it, for the kit's icons and the dialogs' alike.
QWidget* iconTile(const AnyIcon& icon, QColor iconColor, QColor background, int size);

} // namespace tepali
