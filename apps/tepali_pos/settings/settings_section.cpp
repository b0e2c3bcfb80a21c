/*
 * Maps each section of the settings screen to its fixed code, title, subtitle and icon. The four
 * functions are separate switches over the same enum; they share no state and can be called in any
 * order. The code is a key that widgets are found by, while the title and subtitle are Spanish
 * text for a person, so wording can change without moving a key.
 */
#include "apps/tepali_pos/settings/settings_section.h"

namespace tepali {

QString codeOf(SettingsSection section) {
    switch (section) {
    case SettingsSection::device:
        return QStringLiteral("device");
    case SettingsSection::sync:
        // The section's tile is found by this code after "seccion-", as in "seccion-sync", so a
        // change here breaks those lookups.
        return QStringLiteral("sync");
    case SettingsSection::kitchen:
        return QStringLiteral("kitchen");
    case SettingsSection::printers:
        return QStringLiteral("printers");
    }
    // The switch has no default, so a new enumerator needs its own case here and in the three
    // functions below; reaching this line is undefined behaviour.
    Q_UNREACHABLE();
}

QString titleOf(SettingsSection section) {
    switch (section) {
    case SettingsSection::device:
        return QStringLiteral("Este equipo");
    case SettingsSection::sync:
        return QStringLiteral("Sincronización");
    case SettingsSection::kitchen:
        return QStringLiteral("Velkora");
    case SettingsSection::printers:
        return QStringLiteral("Impresoras");
    }
    Q_UNREACHABLE();
}

QString subtitleOf(SettingsSection section) {
    switch (section) {
    case SettingsSection::device:
        return QStringLiteral("Cómo se llama este equipo en el negocio y con qué serie numera sus recibos.");
    case SettingsSection::sync:
        return QStringLiteral(
            "Lo que este equipo baja y sube al servidor. Funciona solo: aquí ves cuándo fue "
            "la última vez.");
    case SettingsSection::kitchen:
        return QStringLiteral("La tablet de cocina que recibe las comandas por el wifi del local.");
    case SettingsSection::printers:
        return QStringLiteral("Las impresoras de este equipo: cuál saca las comandas y cuál las precuentas y "
                              "los recibos.");
    }
    Q_UNREACHABLE();
}

TepaliIcon iconOf(SettingsSection section) {
    switch (section) {
    case SettingsSection::device:
        return TepaliIcon::computer;
    case SettingsSection::sync:
        return TepaliIcon::refresh;
    case SettingsSection::kitchen:
        return TepaliIcon::restaurantMenu;
    case SettingsSection::printers:
        return TepaliIcon::printer;
    }
    Q_UNREACHABLE();
}

} // namespace tepali
