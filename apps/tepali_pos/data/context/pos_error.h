#pragma once

#include <exception>

#include <QString>

namespace tepali {

/// The Spanish message a screen shows for any error of a model operation: the sentence of a refusal,
/// a payment or dish-option problem, a sold-out product, a state error (backend refusals and lost
/// connections included) or an argument error with a message; anything else as "No se pudo
/// guardar: " followed by the error's text. An error that QtConcurrent wrapped is read as the one
/// it wraps.
QString describePosError(std::exception_ptr error);

} // namespace tepali
