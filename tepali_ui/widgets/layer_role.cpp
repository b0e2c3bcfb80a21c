/*
 * Keeps a widget's role as an int in a dynamic property; an invalid QVariant stands for no role,
 * so a stored 0, which is actions, still reads back as a role.
 */
#include "tepali_ui/widgets/layer_role.h"

#include <QVariant>
#include <QWidget>

namespace tepali {

namespace {

const char* const kLayerRole = "tepaliLayerRole";

} // namespace

void setLayerRole(QWidget* widget, std::optional<LayerRole> role) {
    widget->setProperty(kLayerRole, role ? QVariant(static_cast<int>(*role)) : QVariant());
}

std::optional<LayerRole> layerRoleOf(const QWidget* widget) {
    const QVariant role = widget->property(kLayerRole);
    if (!role.isValid()) {
        return std::nullopt;
    }
    return static_cast<LayerRole>(role.toInt());
}

} // namespace tepali
