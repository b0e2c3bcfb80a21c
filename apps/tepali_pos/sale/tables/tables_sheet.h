#pragma once

#include <optional>

#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QScrollArea;
class QVBoxLayout;

namespace tepali {

class AdaptiveSheet;
class PosData;
class PosSegmented;

/// The floor plan as the worker serves it ("Mesas"): how many tables are busy and free, what the open
/// tickets add up to, a filter of busy or free tables ("filtro-mesas") and one tile per table
/// ("mesa-<id>") grouped by dining area. It follows the model: every change redraws it, ages read at
/// that moment. A tap on a tile closes the sheet with the table's id.
class TablesSheet : public QWidget {
    Q_OBJECT
public:
    enum class Filter { all, busy, free };

    /// `tableIds`: the tables of the ticket under edit, marked "Aquí".
    TablesSheet(PosData& model, QStringList tableIds, AdaptiveSheet* sheet); // the model whole: see m_data

    Filter filter() const { return m_filter; }
    void setFilter(Filter filter);

    /// "2 de 4 ocupadas": the busy tables of an area over all its tables.
    static QString areaSummary(qsizetype busy, qsizetype total);

    /// As tall as its tiles: the sheet then takes the room it may.
    QSize sizeHint() const override;

private:
    void redraw();
    QWidget* statsRow(qsizetype busy, qsizetype free, const QString& amount) const;
    QWidget* body(const QStringList& busyIds) const;

    // The model whole: the floor plan follows its back end, and the tiles read its device and worker
    // names and its clock besides its tickets and kitchen.
    PosData& m_data; // the model whole: see above
    QStringList m_tableIds;
    AdaptiveSheet* m_sheet;
    Filter m_filter = Filter::all;
    QVBoxLayout* m_header;
    QWidget* m_stats = nullptr;
    PosSegmented* m_filterBar;
    QScrollArea* m_scroll;
    QVBoxLayout* m_bodyColumn;
    QWidget* m_body = nullptr;
};

/// Opens the tables sheet on a white surface and answers the tapped table's id, or none when it was
/// closed without a tap. `tableIds`: the tables of the ticket under edit.
QCoro::Task<std::optional<QString>> openTablesSheet(QWidget* context, PosData& data, // the sheet's model
                                                    QStringList tableIds);

} // namespace tepali
