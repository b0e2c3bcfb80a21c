#pragma once

#include <optional>

#include <QAbstractButton>
#include <QWidget>

#include "tepali_core/sale/ticket.h"

class QVariantAnimation;

namespace tepali {

/// The narrow window's ticket bar (its tappable area keyed "ver-ticket"): the product count in a
/// white badge (keyed "cantidad-<n>", popping from 1.25 to full size whenever the count changes),
/// "Ver ticket" over the count text and the tables, and the total with an upward arrow, on the
/// brand gradient. A tap anywhere asks for the ticket (`clicked`).
class TicketSummaryBar : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    TicketSummaryBar(Ticket ticket, std::optional<QString> tablesLabel, QWidget* parent = nullptr);

    void setTicket(const Ticket& ticket, const std::optional<QString>& tablesLabel);
    /// The second line: the count text, then " · " and the tables when set.
    QString countLine() const;
    /// The count badge's scale now.
    qreal badgeScale() const { return m_badgeScale; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateTexts();

    Ticket m_ticket;
    std::optional<QString> m_tablesLabel;
    int m_count = -1;
    QWidget* m_badge;
    QVariantAnimation* m_pop;
    qreal m_badgeScale = 1;
};

} // namespace tepali
