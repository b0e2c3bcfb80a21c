#pragma once

#include <memory>

#include <QObject>

namespace tepali {

/// Lets a Qt object go with deleteLater, for objects that may still be inside one of their own
/// signals when their owner releases them. Their signals are cut first, so that nothing they emit
/// on the way out reaches a receiver that is already gone.
struct DeleteLater {
    void operator()(QObject* object) const {
        if (object != nullptr) {
            object->disconnect();
            object->deleteLater();
        }
    }
};

/// Sole ownership of a Qt object released with `DeleteLater`.
template <typename T> using LaterPtr = std::unique_ptr<T, DeleteLater>;

} // namespace tepali
