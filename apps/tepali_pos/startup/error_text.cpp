/*
 * Rethrows a captured exception so that its type selects the text; the pointer must hold one, as
 * rethrowing null is undefined.
 */
#include "apps/tepali_pos/startup/error_text.h"

#include "tepali_core/base/errors.h"

namespace tepali {

QString errorText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const TepaliError& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return {};
    }
}

} // namespace tepali
