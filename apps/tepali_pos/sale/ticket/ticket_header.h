#pragma once

#include <optional>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "apps/tepali_pos/sale/ticket/ticket_panel_input.h"
#include "tepali_ui/theme/tepali_tone.h"

class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;

namespace tepali {

class FittingLabel;

class TepaliBadge;

/// The top of the ticket panel: the title with the mode and kitchen badges, the order and product
/// count, the menu and close buttons, the take-away name and the amber notice. It keeps its
/// children: a control is made the first time a ticket needs it and hidden while none does.
class TicketHeader : public QWidget {
    Q_OBJECT
public:
    explicit TicketHeader(QWidget* parent = nullptr);

    void setInput(const TicketPanelInput& input);
    /// The overflow menu, filled with the input's menu entries.
    QMenu* menu() const { return m_menu; }

Q_SIGNALS:
    void menuActionChosen(tepali::TicketMenuKind kind);
    void closeAsked();
    void customerNameEditAsked();
    void customerNameRemovalAsked();

private:
    /// Where the menu opens: under the "more" button, its right edge on the button's, and whole
    /// inside the window however near its edge the button stands.
    QPoint menuPlace() const;
    struct BadgeLook {
        QString text;
        Tone tone;
    };
    /// Shows the one badge of `look` among `badges`, under `key`; none hides them all.
    void _showBadge(QHash<QString, TepaliBadge*>& badges, const std::optional<BadgeLook>& look,
                    const QString& key, int position);
    void _showMenu(const TicketPanelInput& input);
    void _showClose(bool offered);
    void _showCustomerName(const TicketPanelInput& input);
    void _showNotice(const std::optional<QString>& notice);

    QHBoxLayout* m_topRow;
    QHBoxLayout* m_titleRow;
    QHBoxLayout* m_tools;
    FittingLabel* m_title;
    QLabel* m_subtitle;
    QHash<QString, TepaliBadge*> m_modeBadges;
    QHash<QString, TepaliBadge*> m_kitchenBadges;
    QMenu* m_menu;
    /// The menu's entries as shown: the same entries keep the same menu.
    QStringList m_menuKey;
    QToolButton* m_more = nullptr;
    QToolButton* m_close = nullptr;
    QWidget* m_customerLine;
    QHBoxLayout* m_customerRow;
    QToolButton* m_addName = nullptr;
    QWidget* m_namePill = nullptr;
    QLabel* m_name = nullptr;
    QToolButton* m_editName = nullptr;
    QToolButton* m_removeName = nullptr;
    QWidget* m_notice;
    QLabel* m_noticeText;
};

} // namespace tepali
