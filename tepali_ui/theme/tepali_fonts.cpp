/*
 * Registers the fonts found in an embedded resource folder with Qt and supplies the family names
 * used to ask for them.
 */
#include "tepali_ui/theme/tepali_fonts.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QLoggingCategory>

namespace tepali {

namespace {

Q_LOGGING_CATEGORY(lcFonts, "tepali.ui.fonts", QtWarningMsg)

bool registerEmbeddedFonts() {
    bool all = true;
    int count = 0;
    QDirIterator files(QStringLiteral(":/tepali_ui/fonts"), {QStringLiteral("*.ttf")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        ++count;
        if (QFontDatabase::addApplicationFont(path) < 0) {
            qCWarning(lcFonts) << "could not register the font" << path;
            // The loop goes on after a failure, so the other fonts still register.
            all = false;
        }
    }
    // Finding no file counts as failure, though `all` is still true then.
    return all && count > 0;
}

} // namespace

QString TepaliFonts::textFamily() {
    return QStringLiteral("Manrope");
}

QString TepaliFonts::displayFamily() {
    return QStringLiteral("Bricolage Grotesque");
}

bool TepaliFonts::load() {
    // The first result is kept, even a failure.
    static const bool loaded = registerEmbeddedFonts();
    return loaded;
}

} // namespace tepali
