#pragma once

#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/demo/demo_stock.h"

namespace tepali {

class PosData;

/// What a part of the demonstration reads from the `DemoBackend` that joins the parts, which answers
/// each of these once for every part.
class DemoPart {
protected:
    ~DemoPart() = default;

    /// The model the back end is attached to.
    virtual PosData& model() const = 0;
    /// The business answers of the joined back end, so that a part reads a test back end's own
    /// where it replaces one.
    virtual BusinessBackend& business() = 0;
    /// The availability and stock set during the run.
    virtual DemoStock& runStock() = 0;
    virtual const DemoStock& runStock() const = 0;
};

} // namespace tepali
