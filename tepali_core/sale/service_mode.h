#pragma once

#include <array>

#include <QString>

#include "tepali_core/base/enum_table.h"

namespace tepali {

/// How a ticket is served: at a table or to take away.
enum class ServiceMode { dineIn, takeAway };

template <> struct EnumTable<ServiceMode> {
    struct Entry {
        ServiceMode value;
        const char* code;
        /// The mode's segment in the sale screen's mode selector.
        const char* label;
        /// The caption of the sale screen's main button for a ticket of this mode.
        const char* actionLabel;
        /// The value's name, as the selector's segment keys carry it ("modalidad-dineIn").
        const char* name;
    };
    static constexpr std::array entries{
        Entry{ServiceMode::dineIn, "dine_in", "Comer Aquí", "Guardar en mesa", "dineIn"},
        Entry{ServiceMode::takeAway, "take_away", "Para Llevar", "Continuar con el pago", "takeAway"},
    };
    static constexpr const char* unknownCode = "Modalidad desconocida";
};

/// "Guardar en mesa" for dine-in, "Continuar con el pago" for take-away.
QString actionLabelOf(ServiceMode mode);

/// "dineIn" or "takeAway".
QString nameOf(ServiceMode mode);

} // namespace tepali
