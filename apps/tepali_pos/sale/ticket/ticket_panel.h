#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "apps/tepali_pos/sale/ticket/ticket_panel_input.h"

class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace tepali {

class TicketBump;
class TicketHeader;
class TicketLineView;

/// The ticket under edit with its lines, total, notices and actions. It changes nothing itself:
/// it says what was asked with a signal, and the sale screen hands it a new input on every change.
/// It keeps its children and shows each input through them: a line keeps its view while its status
/// stays, only the lines that came or went enter or leave the list, and the total keeps its pulse.
class TicketPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 360;

    explicit TicketPanel(TicketPanelInput input, QWidget* parent = nullptr);
    ~TicketPanel() override;

    void setInput(TicketPanelInput input);
    const TicketPanelInput& input() const { return m_input; }
    /// The overflow menu, for the menu's entries (tests and screenshots).
    QMenu* menu() const;

    /// "1 producto" or "<n> productos".
    static QString productCountText(int count);

Q_SIGNALS:
    /// The stepper of a pending line chose `quantity`.
    void quantityChanged(const QString& lineId, int quantity);
    /// "Salir de la mesa".
    void closeAsked();
    void voidAsked(const QString& lineId);
    void lineTapped(const QString& lineId);
    void customerNameEditAsked();
    void customerNameRemoveAsked();
    /// An enabled bottom button was pressed.
    void actionChosen(tepali::TicketActionKind kind);
    void menuActionChosen(tepali::TicketMenuKind kind);

private:
    void _showLines();
    TicketLineView* _lineFor(const TicketItem& item, bool voidable);
    void _showFooter();
    void _showActions();

    TicketPanelInput m_input;
    TicketHeader* m_header;
    QProgressBar* m_openingBar;
    QWidget* m_divider;
    QWidget* m_emptyBox;
    QWidget* m_linesBox;
    QVBoxLayout* m_linesColumn;
    QWidget* m_linesEnd;
    QLabel* m_sentHeading;
    QLabel* m_pendingHeading;
    QList<QWidget*> m_dividers;
    QHash<QString, TicketLineView*> m_lines;
    QLabel* m_total;
    TicketBump* m_totalBump;
    QLabel* m_hint;
    QWidget* m_actions;
    QVBoxLayout* m_actionColumn;
    QList<QPushButton*> m_actionButtons;
    /// The actions as their buttons show them: the same actions keep the same buttons.
    QStringList m_actionsKey;
};

} // namespace tepali
