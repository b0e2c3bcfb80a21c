#pragma once

#include <QString>

namespace tepali {

/// The form in which search texts and searched names are compared: lower case, with the twelve
/// letters "áéíóúüñàèìòù" folded to "aeiouunaeiou"; nothing else is changed or trimmed.
QString plainSearchText(const QString& text);

} // namespace tepali
