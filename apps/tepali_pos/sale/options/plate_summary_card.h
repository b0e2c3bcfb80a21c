#pragma once

#include <QList>

#include "tepali_ui/widgets/rounded_surface.h"

class QLabel;
class QVBoxLayout;

namespace tepali {

class ElidedLabel;
class ModifierSheetState;

/// "Así va al ticket" (key "resumen-platos"): one row a group of identical plates, its count and
/// options ("resumen-grupo-<n>") and its amount. It keeps its rows and shows each state through
/// them; only the rows of groups that came or went enter or leave.
class PlateSummaryCard : public RoundedSurface {
    Q_OBJECT
public:
    explicit PlateSummaryCard(QWidget* parent = nullptr);

    /// Shows the state's plates grouped as they go to the ticket.
    void showPlates(const ModifierSheetState& state);

private:
    struct Row {
        QWidget* row;
        ElidedLabel* names;
        QLabel* amount;
    };

    QVBoxLayout* m_column;
    QList<Row> m_rows;
};

} // namespace tepali
