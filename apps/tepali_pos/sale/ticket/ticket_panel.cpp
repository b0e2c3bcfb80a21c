/*
 * Shows a whole ticket from one TicketPanelInput: header, scrolling lines, and a footer with
 * total, hint and action buttons. The constructor builds the fixed frame and ends in setInput, the
 * same way in that later inputs take; it stores the input and hands it to the header, _showLines
 * and _showFooter. Line views, dividers and buttons are reused from one input to the next where
 * they still fit, through m_lines, m_dividers and m_actionButtons. What the user does in the
 * header, the lines or the buttons leaves as this panel's signals, without changing the ticket
 * here.
 */
#include "apps/tepali_pos/sale/ticket/ticket_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "apps/tepali_pos/sale/parts/discard.h"
#include "apps/tepali_pos/sale/ticket/fly_to_ticket.h"
#include "apps/tepali_pos/sale/ticket/layout_order.h"
#include "apps/tepali_pos/sale/ticket/ticket_header.h"
#include "apps/tepali_pos/sale/ticket/ticket_line_view.h"
#include "apps/tepali_pos/sale/ticket/ticket_panel_look.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/widgets/page_scroll.h"
#include "tepali_ui/widgets/primary_button.h"
#include "tepali_ui/widgets/layer_role.h"

namespace tepali {

namespace {

/// The gap of the bottom buttons from each other and from the total or the hint above them.
constexpr int kActionGap = Space::s + Space::xxs;

QLabel* panelGroupHeading(const QString& text, const QString& key) {
    QLabel* heading = label(text, TextRole::caption, Tone::muted, key, {.letterSpacing = 0.6});
    heading->setContentsMargins(kPanelSide, Space::m, kPanelSide, Space::xs);
    return heading;
}

QVBoxLayout* panelColumn(QWidget* widget, int spacing = 0) {
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

} // namespace

QString TicketPanel::productCountText(int count) {
    return count == 1 ? QStringLiteral("1 producto") : QString::number(count) + QStringLiteral(" productos");
}

// Several members are built from earlier ones: m_linesColumn from m_linesBox, m_totalBump from
// m_total, m_actionColumn from m_actions. C++ follows the declaration order in the class, not this
// list, so each pair has to keep its order there.
TicketPanel::TicketPanel(TicketPanelInput input, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(input))
    , m_header(new TicketHeader)
    , m_openingBar(new QProgressBar)
    , m_divider(panelHairline())
    , m_emptyBox(new QWidget)
    , m_linesBox(new QWidget)
    , m_linesColumn(panelColumn(m_linesBox))
    , m_linesEnd(new QWidget)
    , m_sentHeading(panelGroupHeading(QStringLiteral("Ya en cocina"), QStringLiteral("grupo-ya-en-cocina")))
    , m_pendingHeading(panelGroupHeading(QStringLiteral("Por enviar"), QStringLiteral("grupo-por-enviar")))
    , m_total(label(QString(), TextRole::totalDisplay, Tone::neutral, QStringLiteral("total-ticket")))
    , m_totalBump(new TicketBump(nullptr, 1.08, m_total))
    , m_hint(
          label(QString(), TextRole::bodySmall, Tone::muted, QStringLiteral("pista-ticket"), {.wrap = true}))
    , m_actions(new QWidget)
    , m_actionColumn(panelColumn(m_actions, kActionGap)) {
    setLayerRole(m_actions, LayerRole::actions);
    setObjectName(QStringLiteral("panel-ticket"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(TepaliColors::kSurface));
    setPalette(palette);

    QVBoxLayout* column = panelColumn(this);
    column->addWidget(m_header);
    connect(m_header, &TicketHeader::menuActionChosen, this, &TicketPanel::menuActionChosen);
    connect(m_header, &TicketHeader::closeAsked, this, &TicketPanel::closeAsked);
    connect(m_header, &TicketHeader::customerNameEditAsked, this, &TicketPanel::customerNameEditAsked);
    connect(m_header, &TicketHeader::customerNameRemovalAsked, this, &TicketPanel::customerNameRemoveAsked);
    m_openingBar->setObjectName(QStringLiteral("abriendo-mesa"));
    m_openingBar->setRange(0, 0);
    m_openingBar->setTextVisible(false);
    m_openingBar->setFixedHeight(3);
    column->addWidget(m_openingBar);
    column->addWidget(m_divider);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("lineas-ticket"));
    setPageScroll(scroll);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    QVBoxLayout* bodyColumn = panelColumn(body);
    bodyColumn->setContentsMargins(0, Space::xs, 0, Space::xs);
    // The empty ticket's invitation stands in the middle; the lines stand at the top, with the
    // room left under them.
    QVBoxLayout* emptyColumn = panelColumn(m_emptyBox);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(label(QStringLiteral("Toca un producto para agregarlo"), TextRole::bodyMedium,
                                 Tone::muted, QStringLiteral("ticket-vacio"),
                                 {.alignment = Qt::AlignCenter}));
    emptyColumn->addStretch(1);
    bodyColumn->addWidget(m_emptyBox, 1);
    bodyColumn->addWidget(m_linesBox);
    bodyColumn->addWidget(m_linesEnd, 1);
    // The headings and dividers stay children of the lines' box and only enter and leave its list.
    m_sentHeading->setParent(m_linesBox);
    m_pendingHeading->setParent(m_linesBox);
    // An unhidden child would come up with its box even without a place in the column, as for a
    // ticket with nothing sent yet.
    m_sentHeading->hide();
    m_pendingHeading->hide();
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    column->addWidget(panelHairline());
    // Stands outside the scroll area, so the total and the buttons stay in view however long the
    // ticket is.
    auto* footer = new QWidget;
    QVBoxLayout* footerColumn = panelColumn(footer);
    footerColumn->setContentsMargins(kPanelSide, Space::m, kPanelSide, kPanelSide);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(label(QStringLiteral("Total"), TextRole::titleMediumStrong));
    totalRow->addStretch(1);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalRow->addWidget(m_totalBump);
    footerColumn->addLayout(totalRow);
    footerColumn->addWidget(m_hint);
    footerColumn->addWidget(m_actions);
    column->addWidget(footer);

    // Runs last because it needs the children made above. The move goes into the parameter first
    // and from there back to m_input, so it is not a self-assignment.
    setInput(std::move(m_input));
}

TicketPanel::~TicketPanel() = default;

QMenu* TicketPanel::menu() const {
    return m_header->menu();
}

void TicketPanel::setInput(TicketPanelInput input) {
    m_input = std::move(input);
    m_header->setInput(m_input);
    m_openingBar->setVisible(m_input.opening);
    m_divider->setVisible(!m_input.opening);
    _showLines();
    _showFooter();
}

// Regroups the lines and matches them to existing views by item id, so ids must be unique within a
// ticket. Items A pending, B sent, C pending come out as: sent heading, B, pending heading, A,
// divider, C.
void TicketPanel::_showLines() {
    const Ticket& ticket = m_input.ticket;
    const bool empty = ticket.items().isEmpty();
    m_emptyBox->setVisible(empty);
    m_linesBox->setVisible(!empty);
    m_linesEnd->setVisible(!empty);
    QList<TicketItem> sent;
    QList<TicketItem> pending;
    // Voided lines land with the sent ones, as anything not pending does; each group keeps the
    // ticket's order.
    for (const TicketItem& item : ticket.items()) {
        (item.status() == ItemStatus::pending ? pending : sent).append(item);
    }
    const bool voidable = m_input.voidable;
    QHash<QString, TicketLineView*> kept;
    QList<QWidget*> order;
    // Counts the dividers used so far across both groups; the pool grows only when it runs out.
    // Three sent and two pending lines take 2 + 1 = 3.
    qsizetype dividers = 0;
    auto addGroup = [&](QLabel* heading, const QList<TicketItem>& items) {
        if (items.isEmpty()) {
            return;
        }
        if (heading != nullptr) {
            order.append(heading);
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i > 0) {
                if (dividers == m_dividers.size()) {
                    QWidget* divider = panelHairline(kPanelSide);
                    divider->setParent(m_linesBox);
                    m_dividers.append(divider);
                }
                order.append(m_dividers[dividers++]);
            }
            TicketLineView* line = _lineFor(items[i], voidable);
            kept.insert(items[i].id(), line);
            order.append(line);
        }
    };
    // With nothing sent there is nothing to tell apart, so the pending lines go without a heading.
    if (sent.isEmpty()) {
        addGroup(nullptr, pending);
    } else {
        addGroup(m_sentHeading, sent);
        addGroup(m_pendingHeading, pending);
    }
    placeInOrder(m_linesColumn, order);
    // Compares views, not just ids: a line whose status changed is in `kept` under the same id
    // with a new view, and its old one must go; a removed id yields null and its view goes too. A
    // plain delete could destroy a view that is still inside its own signal.
    for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it) {
        if (kept.value(it.key()) != it.value()) {
            discardLater(it.value());
        }
    }
    // Replaced only now, because _lineFor and the loop above need the former views.
    m_lines = std::move(kept);
}

// Returns a view but does not record it; _showLines does so in `kept`. setItem is called only when
// the status matches, which it relies on.
TicketLineView* TicketPanel::_lineFor(const TicketItem& item, bool voidable) {
    TicketLineView* line = m_lines.value(item.id());
    if (line != nullptr && line->item().status() == item.status()) {
        line->setItem(item, voidable);
        return line;
    }
    // A line of another status moves to another group with other controls: it is another view.
    line = new TicketLineView(item, voidable, m_linesBox);
    line->hide();
    connect(line, &TicketLineView::quantityChosen, this, &TicketPanel::quantityChanged);
    connect(line, &TicketLineView::voidAsked, this, &TicketPanel::voidAsked);
    connect(line, &TicketLineView::tapped, this, &TicketPanel::lineTapped);
    return line;
}

void TicketPanel::_showFooter() {
    m_total->setText(m_input.ticket.total().format());
    m_totalBump->setObjectName(m_input.totalKey.value_or(QString()));
    m_totalBump->setSignal(m_input.bumpSignal);
    m_hint->setText(m_input.hint.value_or(QString()));
    m_hint->setVisible(m_input.hint.has_value());
    _showActions();
}

// The key sums up label, look and state, such as "Cobrar|principal|apagado", and an equal key
// leaves the buttons alone. The action's kind is not in it, which works because a press looks the
// kind up in m_input.
void TicketPanel::_showActions() {
    QStringList key;
    for (const TicketAction& action : m_input.actions) {
        key.append(action.label + (action.primary ? QStringLiteral("|principal") : QString()) +
                   (action.enabled ? QString() : QStringLiteral("|apagado")));
    }
    if (key == m_actionsKey) {
        return;
    }
    m_actionsKey = std::move(key);
    const QList<TicketAction>& actions = m_input.actions;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const TicketAction& action = actions[i];
        QPushButton* button = i < m_actionButtons.size() ? m_actionButtons[i] : nullptr;
        // An existing button is kept only if its class suits the action; one whose action turned
        // primary or stopped being so is replaced.
        if (button == nullptr || (qobject_cast<TepaliPrimaryButton*>(button) != nullptr) != action.primary) {
            // The button asks for the action of its place at the time of the press.
            auto press = [this, i] {
                // The list may have become shorter, or the action disabled, since this button was
                // made, so both are checked again.
                if (i < m_input.actions.size() && m_input.actions[i].enabled) {
                    Q_EMIT actionChosen(m_input.actions[i].kind);
                }
            };
            QPushButton* made = nullptr;
            if (action.primary) {
                made = new TepaliPrimaryButton(action.label, press, true, true);
            } else {
                made = new QPushButton(action.label);
                setButtonVariant(made, ButtonVariant::outlined);
                connect(made, &QPushButton::clicked, this, press);
            }
            made->setMinimumHeight(48);
            if (button == nullptr) {
                m_actionColumn->addWidget(made);
                m_actionButtons.append(made);
            } else {
                // replaceWidget hands the old layout item to the caller, who must delete it; the
                // old button itself is not deleted by that and goes separately.
                delete m_actionColumn->replaceWidget(button, made);
                discardLater(button);
                m_actionButtons[i] = made;
            }
            button = made;
        }
        button->setText(action.label);
        button->setObjectName(ticketActionKey(action.label));
        button->setEnabled(action.enabled);
    }
    // Drops from the end, because each button's press holds its index: with 3 buttons and 2
    // actions, places 0 and 1 still match.
    while (m_actionButtons.size() > actions.size()) {
        QPushButton* extra = m_actionButtons.takeLast();
        m_actionColumn->removeWidget(extra);
        discardLater(extra);
    }
    m_actions->setVisible(!actions.isEmpty());
    // The buttons keep their gap from the total or the hint above them.
    m_actions->setContentsMargins(0, actions.isEmpty() ? 0 : kActionGap, 0, 0);
}

} // namespace tepali
