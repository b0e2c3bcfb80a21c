#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

namespace tepali {

class TableTile;
class TileRowsLayout;

/// The tiles of one dining area on the tables sheet, in rows, under the area's name ("area-<name>")
/// and its "2 de 4 ocupadas" ("resumen-area-<name>") when the floor has more than one area.
class FloorAreaSection : public QWidget {
    Q_OBJECT
public:
    /// The tiles' rows: `gap` between tiles, each at least `minimumTile` wide and `minimumHeight` high.
    FloorAreaSection(const QString& name, int gap, int minimumTile, int minimumHeight,
                     QWidget* parent = nullptr);

    /// Lays `tiles` out in this order instead of those it held; none of them may still lie in another
    /// section's rows.
    void setTiles(const QList<TableTile*>& tiles);
    /// Shows the heading with the area's counts when `headed`, and 18 pixels above it unless `first`.
    void setHeading(bool headed, qsizetype busy, qsizetype total, bool first);

private:
    QWidget* m_heading;
    QLabel* m_summary;
    TileRowsLayout* m_rows;
};

} // namespace tepali
