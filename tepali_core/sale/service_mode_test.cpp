/*
 * Pins the texts of the service mode table and the lookup from code to mode, including the error
 * raised for a code it does not know.
 */
#include "tepali_core/sale/service_mode.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

TEST(ServiceModeTest, CodesLabelsAndNamesInOrder) {
    // List equality also checks the order of the modes.
    EXPECT_EQ(valuesOf<ServiceMode>(), (QList<ServiceMode>{ServiceMode::dineIn, ServiceMode::takeAway}));
    EXPECT_EQ(codeOf(ServiceMode::dineIn), QStringLiteral("dine_in"));
    EXPECT_EQ(codeOf(ServiceMode::takeAway), QStringLiteral("take_away"));
    EXPECT_EQ(labelOf(ServiceMode::dineIn), QStringLiteral("Comer Aquí"));
    EXPECT_EQ(labelOf(ServiceMode::takeAway), QStringLiteral("Para Llevar"));
    EXPECT_EQ(actionLabelOf(ServiceMode::dineIn), QStringLiteral("Guardar en mesa"));
    EXPECT_EQ(actionLabelOf(ServiceMode::takeAway), QStringLiteral("Continuar con el pago"));
    EXPECT_EQ(nameOf(ServiceMode::takeAway), QStringLiteral("takeAway"));
}

TEST(ServiceModeTest, FromCodeAcceptsOnlyTheExactCodes) {
    EXPECT_EQ(fromCode<ServiceMode>(QStringLiteral("dine_in")), ServiceMode::dineIn);
    EXPECT_EQ(fromCode<ServiceMode>(QStringLiteral("take_away")), ServiceMode::takeAway);
    // Near misses: empty, wrong case, a leading space, and takeAway, which is the value's name and
    // not its code.
    for (const char* code : {"", "DINE_IN", " dine_in", "takeAway"}) {
        try {
            fromCode<ServiceMode>(QString::fromUtf8(code));
            // Reached only when fromCode returns normally; without it an accepted code would pass
            // unnoticed.
            ADD_FAILURE() << "accepted " << code;
        } catch (const InvalidArgumentError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Modalidad desconocida"));
            EXPECT_EQ(error.argumentName(), QStringLiteral("code"));
            EXPECT_EQ(error.value(), QString::fromUtf8(code));
        }
    }
}

} // namespace
} // namespace tepali
