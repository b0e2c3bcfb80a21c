#pragma once

#include <QPushButton>
#include <QWidget>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/sale/service_mode.h"

class QLabel;

namespace tepali {

class PosSegmented;
class TicketEditor;

/// "Caja abierta" in green or "Caja cerrada" in amber (key "estado-caja").
class CashPill : public QWidget {
    Q_OBJECT
public:
    explicit CashPill(bool open, QWidget* parent = nullptr);

    bool isOpen() const { return m_open; }
    void setOpen(bool open);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_open;
    QString m_text;
};

/// "Mesas" with the count of occupied tables (key "boton-mesas"); a tap is its `clicked`.
class TablesButton : public QPushButton {
    Q_OBJECT
public:
    explicit TablesButton(int occupied, QWidget* parent = nullptr);

    int occupied() const { return m_occupied; }
    void setOccupied(int occupied);
    /// Takes the compact form of a short window: less room beside the icon and the text.
    void setCompact(bool compact);
    /// "Mesas", "Mesas: 1 ocupada" or "Mesas: N ocupadas".
    static QString tooltipFor(int occupied);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The room left and right of the content.
    int side() const;

    int m_occupied;
    bool m_compact = false;
};

/// Dine-in or take-away for the ticket under edit (key "modalidad"); reports only a different mode.
class ModeSelector : public QWidget {
    Q_OBJECT
public:
    explicit ModeSelector(const TicketEditor* ticket, QWidget* parent = nullptr);

Q_SIGNALS:
    /// A mode other than the ticket's was chosen.
    void modeChosen(ServiceMode mode);

private:
    /// The mode of the ticket under edit; dine-in while none is.
    ServiceMode shownMode() const;
    void follow();

    const TicketEditor* m_ticket;
    PosSegmented* m_segments;
};

/// The top of the catalogue: greeting and day with the cash state on the left; the drawer button,
/// the tables button and the mode choice on the right, the halves wrapping under each other when
/// the width is short. The mode choice follows `ticket`; the rest follows its setters.
class CatalogHeader : public QWidget {
    Q_OBJECT
public:
    CatalogHeader(const PosWorker& worker, const TicketEditor* ticket, QWidget* parent = nullptr);

    void setDay(const QString& day);
    void setCashOpen(bool open);
    void setOccupiedTables(int occupied);
    /// Stands `button` first on the right, or none there; the caller keeps it and takes it away.
    void setDrawerButton(QWidget* button);
    /// Takes the compact form of a short window: the pieces closer together, so that the tables
    /// button and the mode choice share a line on a phone.
    void setCompact(bool compact);
    /// Shows the greeting with the day and the cash state, or leaves the right half alone: a window
    /// too short for both them and a row of products gives them up.
    void setGreetingShown(bool shown);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    /// "Mesas" was tapped.
    void tablesAsked();
    /// A mode other than the ticket's was chosen.
    void modeChosen(ServiceMode mode);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The widths of the halves on one line each.
    int leftRowWidth() const;
    int rightRowWidth() const;
    /// The heights of the halves wrapped into `width`.
    int leftHeightAt(int width) const;
    int rightHeightAt(int width) const;
    bool stackedAt(int width) const;
    /// Between the halves, beside or under each other.
    int runGap() const;
    /// Measures the halves again after a piece changed its size, and places them.
    void _remeasure();
    /// Places the halves side by side, or one under the other when they do not fit.
    void _place();

    QWidget* m_left;
    QWidget* m_greeting;
    QWidget* m_dayRow;
    QLabel* m_day;
    CashPill* m_pill;
    QWidget* m_right;
    /// Holds the drawer button, hidden without one.
    QWidget* m_drawerSlot;
    TablesButton* m_tables;
    bool m_compact = false;
    bool m_greetingShown = true;
};

} // namespace tepali
