#pragma once

namespace tepali {

/// Lets assistive technology read a `PosSegmented` as what it is: a group (named by the control's
/// accessible name) of mutually exclusive options, each a radio button with its checked state, and
/// pressing one reports its value. Installing more than once changes nothing.
void installSegmentedAccessibility();

} // namespace tepali
