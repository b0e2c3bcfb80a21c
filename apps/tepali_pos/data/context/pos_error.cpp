/*
 * Words an exception for the screen by rethrowing it and letting the first matching handler choose
 * the text. The handlers go from specific classes to general ones, because a base class placed
 * earlier would hide the classes derived from it. The pointer must not be null: rethrowing a null
 * one is undefined.
 */
#include "apps/tepali_pos/data/context/pos_error.h"

#include <QUnhandledException>

#include "tepali_core/base/errors.h"

namespace tepali {

namespace {

QString savePrefix() {
    return QStringLiteral("No se pudo guardar: ");
}

} // namespace

QString describePosError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const PosActionException& refusal) {
        return refusal.message();
    } catch (const PaymentException& problem) {
        return problem.message();
    } catch (const ModifierSelectionException& problem) {
        return problem.message();
    } catch (const ProductNotSellableException& problem) {
        return problem.message();
    } catch (const StateError& state) {
        return state.message();
    } catch (const InvalidArgumentError& argument) {
        return argument.message().isEmpty() ? savePrefix() : argument.message();
    } catch (const TepaliError& other) {
        return savePrefix() + other.message();
    } catch (const QUnhandledException& wrapped) {
        // The wrapper may hold no inner error; recursing then would rethrow a null pointer, so its
        // own text is used instead.
        if (wrapped.exception()) {
            return describePosError(wrapped.exception());
        }
        return savePrefix() + QString::fromUtf8(wrapped.what());
    } catch (const std::exception& foreign) {
        return savePrefix() + QString::fromUtf8(foreign.what());
    } catch (...) {
        return savePrefix() + QStringLiteral("error desconocido");
    }
}

} // namespace tepali
