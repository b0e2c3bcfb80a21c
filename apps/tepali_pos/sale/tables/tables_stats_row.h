#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace tepali {

/// The tables sheet's counts: the busy tables ("mesas-ocupadas", a purple dot), the free ones
/// ("mesas-libres", a green dot) and what the open tickets add up to ("mesas-por-cobrar"), each its
/// value extra bold over a grey label, wrapped onto more lines when narrow.
class TablesStatsRow : public QWidget {
    Q_OBJECT
public:
    /// `side`: the room kept left and right.
    explicit TablesStatsRow(int side, QWidget* parent = nullptr);

    /// Shows the counts and the amount, already formatted.
    void setTotals(qsizetype busy, qsizetype free, const QString& amount);

private:
    struct Stat {
        QWidget* box;
        QLabel* value;
        QLabel* label;
    };

    static void showStat(const Stat& stat, const QString& value, const QString& label);

    Stat m_busy;
    Stat m_free;
    Stat m_amount;
};

} // namespace tepali
