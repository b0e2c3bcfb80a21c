#pragma once

#include <QPushButton>
#include <QWidget>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/sale/service_mode.h"

namespace tepali {

class PosSegmented;
class TicketEditor;

/// "Caja abierta" in green or "Caja cerrada" in amber (key "estado-caja").
class CashPill : public QWidget {
    Q_OBJECT
public:
    explicit CashPill(bool open, QWidget* parent = nullptr);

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
    /// "Mesas", "Mesas: 1 ocupada" or "Mesas: N ocupadas".
    static QString tooltipFor(int occupied);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_occupied;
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
/// the width is short.
class CatalogHeader : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        PosWorker worker;
        QString day;
        bool cashOpen = false;
        int occupiedTables = 0;
        const TicketEditor* ticket = nullptr;
        /// The drawer button, or none.
        QWidget* drawerButton = nullptr;
    };

    explicit CatalogHeader(Inputs inputs, QWidget* parent = nullptr);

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

    QWidget* m_left;
    QWidget* m_greeting;
    QWidget* m_dayRow;
    QWidget* m_right;
};

} // namespace tepali
