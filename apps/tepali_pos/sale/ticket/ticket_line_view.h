#pragma once

#include <QWidget>

#include "tepali_core/sale/ticket.h"

class QLabel;
class QMouseEvent;
class QToolButton;
class QVBoxLayout;

namespace tepali {

class QuantityStepper;

/// One line of the ticket (key "linea-<id>"): a tap anywhere outside its buttons asks for the
/// line; the stepper, the void button or the "Anulado" badge stand at its right. It keeps its
/// children while the line keeps its status, and shows each new look of the line through
/// `setItem`; a line of another status is another view.
class TicketLineView : public QWidget {
    Q_OBJECT
public:
    /// `voidable`: a sent line offers its void.
    TicketLineView(const TicketItem& item, bool voidable, QWidget* parent = nullptr);

    const TicketItem& item() const { return m_item; }
    /// Shows `item`, a new look of the same line with the status it was made with.
    void setItem(const TicketItem& item, bool voidable);

Q_SIGNALS:
    /// The stepper of a pending line chose `quantity`.
    void quantityChosen(const QString& lineId, int quantity);
    void voidAsked(const QString& lineId);
    void tapped(const QString& lineId);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool _voided() const;
    void _showDetails();
    void _showVoidReason();
    void _showAmount();
    void _showVoidButton();

    TicketItem m_item;
    bool m_voidable;
    QVBoxLayout* m_column;
    QLabel* m_name;
    QLabel* m_details = nullptr;
    QLabel* m_voidReason = nullptr;
    QLabel* m_amount;
    QuantityStepper* m_stepper = nullptr;
    QToolButton* m_voidButton = nullptr;
};

} // namespace tepali
