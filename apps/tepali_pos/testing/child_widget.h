#pragma once

#include <QMetaObject>
#include <QString>
#include <QWidget>

namespace tepali::test {

/// Fails the test: `parent` holds no `type` with `key`; the message names its keys.
[[noreturn]] void failMissingChild(const QWidget& parent, const QString& key, const QMetaObject& type);

/// The child of `parent` of type T with `key`, shown or not; without a key, the first of that type.
/// For the parts the window's driver cannot tell apart: a key that repeats in every row, a part
/// without a key, a dialog not shown yet. None throws `WidgetNotFound`, like the driver.
template <typename T> T& childOf(const QWidget& parent, const QString& key = QString()) {
    T* found = parent.findChild<T*>(key);
    if (!found) {
        failMissingChild(parent, key, T::staticMetaObject);
    }
    return *found;
}

} // namespace tepali::test
