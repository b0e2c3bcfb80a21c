#pragma once

#include <optional>

#include <QWidget>

#include "tepali_core/sale/ticket.h"

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace tepali {

class TicketSummaryBar;

/// The bottom of the narrow sale screen: the ticket summary bar (keyed "barra-ticket") while the
/// ticket has a line or a table, else an empty full-width box (keyed "sin-ticket") that keeps the
/// bar's room while a tap may bring the first line. A change between the two cross-fades over 240 ms with an
/// ease-out curve, the bar sliding up from 0.6 of its height within that room.
class TicketSummaryArea : public QWidget {
    Q_OBJECT
public:
    explicit TicketSummaryArea(QWidget* parent = nullptr);

    void setTicket(const Ticket& ticket, const std::optional<QString>& tablesLabel);
    /// Whether the empty box keeps the bar's room: only while a product tap may add the first line
    /// (the cash is open); else the catalogue takes it.
    void setKeepsRoom(bool keeps);
    TicketSummaryBar* bar() const { return m_bar; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// The bar was tapped: the ticket is to open.
    void openAsked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QWidget* m_empty;
    QWidget* m_barHolder;
    TicketSummaryBar* m_bar;
    QGraphicsOpacityEffect* m_fade = nullptr;
    QVariantAnimation* m_switch;
    bool m_showsBar = false;
    bool m_keepsRoom = true;
    /// 0 showing the empty box, 1 showing the bar.
    qreal m_progress = 0;
};

} // namespace tepali
