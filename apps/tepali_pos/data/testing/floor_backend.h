/*
 * Replaces the demonstration's tables, kitchen output and kitchen categories with fixed answers,
 * leaving the rest of DemoBackend as it is. Only `output` is meant to vary between tests.
 */
#pragma once

#include <optional>

#include <QList>
#include <QSet>
#include <QString>

#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/business/pos_table.h"

namespace tepali::test {

/// A floor plan with areas and a kitchen display that shows only the main dishes.
class FloorBackend : public DemoBackend {
public:
    // Read at each kitchenOutput() call, so a change shows from the next call on.
    QString output = QStringLiteral("mixed");

    // Two areas plus a bar with no area, so both kinds of table appear.
    QList<PosTable> tables() const override {
        return {
            {QStringLiteral("s-1"), QStringLiteral("Salón 1"), QStringLiteral("Salón")},
            {QStringLiteral("s-2"), QStringLiteral("Salón 2"), QStringLiteral("Salón")},
            {QStringLiteral("p-1"), QStringLiteral("Patio 1"), QStringLiteral("Patio")},
            {QStringLiteral("b-1"), QStringLiteral("Barra"), std::nullopt},
        };
    }
    QString kitchenOutput() const override { return output; }
    std::optional<QSet<QString>> kitchenScreenCategories() const override {
        return QSet<QString>{QStringLiteral("c-fondos")};
    }
};

} // namespace tepali::test
