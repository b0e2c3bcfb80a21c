#include "tepali_ui/widgets/layer_role.h"

#include <QVariant>
#include <QWidget>

namespace tepali {

namespace {

const char* const kLayerRole = "tepaliLayerRole";

} // namespace

void setLayerRole(QWidget* widget, LayerRole role) {
    widget->setProperty(kLayerRole, static_cast<int>(role));
}

std::optional<LayerRole> layerRoleOf(const QWidget* widget) {
    const QVariant role = widget->property(kLayerRole);
    if (!role.isValid()) {
        return std::nullopt;
    }
    return static_cast<LayerRole>(role.toInt());
}

} // namespace tepali
