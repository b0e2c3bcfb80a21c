#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/sale/ticket.h"

class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace tepali {

class TicketBump;
class TicketBumpSignal;
class TicketHeader;
class TicketLineView;

/// A bottom button of the ticket panel; without an action it is shown disabled.
struct TicketAction {
    QString label;
    std::function<void()> onPressed;
    /// Drawn as the main button; the others are outlined.
    bool primary = false;
};

/// The marks of the panel's overflow menu.
enum class TicketMenuIcon { swap, link, print, block };

/// An entry of the panel's overflow menu ("Más acciones de la cuenta").
struct TicketMenuAction {
    QString label;
    TicketMenuIcon icon;
    std::function<void()> onSelected;
    /// Drawn in the warning red.
    bool destructive = false;
};

/// Everything the ticket panel shows and every action it offers, filled by the sale screen on each
/// change.
struct TicketPanelInput {
    Ticket ticket{Ticket::Fields{}};
    /// The stepper of a pending line: the line id and the new quantity.
    std::function<void(const QString&, int)> onQuantityChanged{};
    QList<TicketAction> actions{};
    /// The tables' names joined with " + "; none without tables.
    std::optional<QString> tablesLabel{};
    /// Grey note under the total.
    std::optional<QString> hint{};
    /// "Salir de la mesa"; none when not offered.
    std::function<void()> onClose{};
    /// Void of a sent line; none while voids are not allowed.
    std::function<void(const QString&)> onVoidItem{};
    std::function<void(const QString&)> onItemTap{};
    QList<TicketMenuAction> menuActions{};
    /// Amber banner: the read-only reason or the review warning.
    std::optional<QString> notice{};
    std::optional<KitchenStatus> kitchenStatus{};
    /// A saved table is being opened: a thin running bar stands under the header.
    bool opening = false;
    /// The take-away name control; none hides it.
    std::function<void()> onEditCustomerName{};
    std::function<void()> onRemoveCustomerName{};
    /// The key put on the total, where the add-to-ticket flight lands.
    std::optional<QString> totalKey{};
    /// Pulses the total; none in the narrow ticket sheet.
    TicketBumpSignal* bumpSignal = nullptr;
};

/// The ticket under edit with its lines, total, notices and actions. It changes nothing itself:
/// every action is a callback into the sale screen, which hands it a new input on every change. It
/// keeps its children and shows each input through them: a line keeps its view while its status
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

private:
    void _showLines();
    TicketLineView* _lineFor(const TicketItem& item, bool voidable);
    void _showFooter();
    void _showActions();
    static void run(std::function<void()> action);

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
