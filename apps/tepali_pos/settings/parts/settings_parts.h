#pragma once

#include <optional>

#include <QColor>
#include <QString>

#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_theme.h"

class QLabel;
class QPushButton;

namespace tepali {

/// The settings' texts break into lines at their width.
constexpr LabelLayout kSettingsText{.wrap = true};

/// A wrapping label in the small label's size made bold, muted: no role has it. Coloured through its
/// palette, as a font set after the style sheet has polished a label would be dropped.
QLabel* smallBoldText(const QString& text);

/// A settings button drawn as `variant`, with `icon` in front when given.
QPushButton* settingsButton(const QString& text, const QString& key, ButtonVariant variant,
                            std::optional<TepaliIcon> icon = std::nullopt);

/// A white section card titled `title`, `icon` in front, around `body`: the kit's titled settings
/// card for the dialogs' icons as well.
QWidget* settingsCard(const QString& title, const TepaliIcon& icon, QWidget* body);

/// A rounded square of `size` with `icon` at 0.55 of it, for the kit's icons and the dialogs' alike.
QWidget* iconTile(const TepaliIcon& icon, QColor iconColor, QColor background, int size);

} // namespace tepali
