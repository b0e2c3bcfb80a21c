#pragma once

#include <QStringList>

namespace tepali {

/// The cleaning and order of the spooler's printer names for the settings screen.
class WindowsPrinterList {
public:
    /// Trimmed names without blanks or repeats (compared without case, the first one met stays),
    /// real printers first and virtual ones (PDF, XPS, OneNote, fax) after, each group by its
    /// lower-cased name.
    static QStringList sorted(const QStringList& names);
};

} // namespace tepali
