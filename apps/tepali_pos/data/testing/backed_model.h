#pragma once

#include <memory>
#include <utility>

#include "apps/tepali_pos/data/pos_data.h"
#include "tepali_core/base/clock.h"

namespace tepali::test {

/// A model over a test back end that the case keeps reaching: the back end for its scripts and
/// records, the model for its operations. The model owns the back end.
template <typename Backend> class BackedModel {
public:
    template <typename... Args>
    explicit BackedModel(std::shared_ptr<const Clock> clock, Args&&... args)
        : BackedModel(std::make_unique<Backend>(std::forward<Args>(args)...), std::move(clock)) {}

    Backend& backend;
    PosData model;

private:
    BackedModel(std::unique_ptr<Backend> owned, std::shared_ptr<const Clock> clock)
        : backend(*owned)
        , model(std::move(owned), std::move(clock)) {}
};

} // namespace tepali::test
