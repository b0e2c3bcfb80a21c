#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QString>

#include "tepali_ui/widgets/rounded_surface.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

/// A rounded square of `size` holding an icon at 0.55 of it.
class SettingsIconTile : public RoundedSurface {
    Q_OBJECT
public:
    SettingsIconTile(TepaliIcon icon, QColor iconColor, QColor background, int size,
                     QWidget* parent = nullptr);
};

/// A card of label and value rows: grey labels on the left, bold values at the right that wrap
/// when long, an optional title above.
class SettingsInfoCard : public RoundedSurface {
    Q_OBJECT
public:
    SettingsInfoCard(std::optional<QString> title, const QList<std::pair<QString, QString>>& rows,
                     QWidget* parent = nullptr);
};

/// A white card around one body; with a title, a section card with that title and icon.
class SettingsCard : public QWidget {
    Q_OBJECT
public:
    SettingsCard(std::optional<QString> title, std::optional<TepaliIcon> icon, QWidget* body,
                 QWidget* parent = nullptr);
};

} // namespace tepali
