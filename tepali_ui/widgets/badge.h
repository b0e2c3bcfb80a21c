#pragma once

#include <QColor>
#include <QString>

#include "tepali_ui/widgets/rounded_surface.h"

namespace tepali {

/// A small pill label: 11 pixels, extra bold.
class TepaliBadge : public RoundedSurface {
    Q_OBJECT
public:
    TepaliBadge(const QString& text, QColor background, QColor textColor, QWidget* parent = nullptr);
};

} // namespace tepali
