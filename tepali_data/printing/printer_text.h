#pragma once

#include <QString>

namespace tepali {

/// A printer's name as every printing message quotes it: between « and ».
QString quotedName(const QString& name);

} // namespace tepali
