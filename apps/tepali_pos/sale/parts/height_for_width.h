#pragma once

#include <QSizePolicy>

namespace tepali {

/// As wide as it is given, and as high as its height for that width: layouts ask a widget's height
/// for a width only when its size policy says it has one.
inline QSizePolicy heightForWidthPolicy() {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    return policy;
}

} // namespace tepali
