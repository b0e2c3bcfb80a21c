#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/business/pos_table.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali {

class PosTickets;

/// Chooses a free table: the tables by area, each free one with a dashed outline and a tap that
/// closes the dialog with its id, each busy one faded and deaf to taps. "Cancelar", Escape and a tap
/// outside the card close it with nothing.
class TablePickerDialog : public WindowLayer {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 560;

    TablePickerDialog(QWidget* context, QList<PosTable> tables, std::function<bool(const QString&)> isBusy,
                      QString title);

    /// The chosen table's id once closed; none when cancelled.
    const std::optional<QString>& outcome() const { return m_outcome; }
    /// The visible card (for tests and screenshots).
    QWidget* card() const { return m_card; }

    /// "No hay mesas libres", "Toca la mesa libre" or "Toca una mesa libre · N libres".
    static QString freeHint(qsizetype free);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void layOut() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* body(const QList<PosTable>& tables, const std::function<bool(const QString&)>& isBusy);

    QWidget* m_card;
    QWidget* m_header;
    QWidget* m_content;
    QWidget* m_footer;
    std::optional<QString> m_outcome;
};

/// Why the sale screen asks for a table.
enum class TablePick {
    /// A ticket without a table is saved: "¿En qué mesa?".
    save,
    /// The ticket moves to another table: "¿A qué mesa se mueve la cuenta?".
    move,
    /// Another table joins the ticket: "¿Qué mesa se une a la cuenta?".
    join,
};

/// The picker's title for `purpose`.
QString tablePickTitle(TablePick purpose);

/// Opens the picker over `tables` with `isBusy` and `title`, and answers the chosen table's id, or
/// nothing when cancelled.
QCoro::Task<std::optional<QString>> pickTable(QWidget* context, QList<PosTable> tables,
                                              std::function<bool(const QString&)> isBusy, QString title);

/// Opens the picker over `tables`, busy where one of `tickets` sits, titled for `purpose`, and
/// answers the ticket's tables after the choice: the chosen table alone to save or move, the
/// ticket's tables followed by the chosen one to join. Nothing when cancelled.
QCoro::Task<std::optional<QStringList>> pickTablesFor(QWidget* context, const PosTickets& tickets,
                                                      QList<PosTable> tables, TablePick purpose,
                                                      QStringList ticketTables);

} // namespace tepali
