#pragma once

#include <optional>

#include <QWidget>

#include "tepali_core/sale/ticket.h"

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace tepali {

class TicketSummaryBar;

/// The bottom of the narrow sale screen: the ticket summary bar (keyed "barra-ticket") while the
/// ticket has a line or a table, else an empty full-width box (keyed "sin-ticket") that takes no
/// height, so that the catalogue's grid reaches down to its tabs over the navigation. The first line
/// brings the bar in under the catalogue, which gives way from its bottom; a change between the two
/// cross-fades over 240 ms with an ease-out curve, the bar sliding up from 0.6 of its height within
/// its room.
class TicketSummaryArea : public QWidget {
    Q_OBJECT
public:
    explicit TicketSummaryArea(QWidget* parent = nullptr);

    void setTicket(const Ticket& ticket, const std::optional<QString>& tablesLabel);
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
    /// 0 showing the empty box, 1 showing the bar.
    qreal m_progress = 0;
};

} // namespace tepali
