#pragma once

#include "tepali_core/base/errors.h"

namespace tepali {

/// What the caller of an operation hears when the model went away while the operation waited: it
/// did not finish.
StateError modelGone();

} // namespace tepali
