#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "tepali_ui/widgets/rounded_surface.h"

namespace tepali {

/// The white section card: an optional header row (leading part, title of at most two lines,
/// trailing part) over a full-width divider, then the children stretched to its width with inset
/// dividers between them.
class PosSectionCard : public RoundedSurface {
    Q_OBJECT
public:
    PosSectionCard(QList<QWidget*> children, std::optional<QString> title = std::nullopt,
                   QWidget* leading = nullptr, QWidget* trailing = nullptr, bool dividers = true,
                   QWidget* parent = nullptr);
};

} // namespace tepali
