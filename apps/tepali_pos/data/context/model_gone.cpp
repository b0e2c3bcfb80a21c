/*
 * Builds the state error whose Spanish sentence reaches the screen unprefixed.
 */
#include "apps/tepali_pos/data/context/model_gone.h"

namespace tepali {

StateError modelGone() {
    return StateError(QStringLiteral("Se cerró el punto de venta antes de terminar: inténtalo otra vez"));
}

} // namespace tepali
