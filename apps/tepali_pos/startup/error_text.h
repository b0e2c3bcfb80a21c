#pragma once

#include <exception>

#include <QString>

namespace tepali {

/// The sentence a screen shows for a failure: our own errors' Spanish text, the text of any other
/// error; empty when the failure carries none.
QString errorText(const std::exception_ptr& failure);

} // namespace tepali
