/*
 * Draws the head of the ticket panel: title and badges, subtitle, the menu and close buttons, the
 * customer's name and a notice. setInput() is the one way in and redraws every part from its
 * input, so no part depends on what was shown before. Parts not needed at once are made on first
 * use and afterwards only shown or hidden, with their object name as the key by which they are
 * found. Nothing here changes the ticket: clicks go out as signals, and the result returns through
 * the next setInput().
 */
#include "apps/tepali_pos/sale/ticket/ticket_header.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/fitting_label.h"
#include "apps/tepali_pos/sale/ticket/ticket_panel.h"
#include "apps/tepali_pos/sale/ticket/ticket_panel_look.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/badge.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

namespace {

// The visible label is the lookup key, so rewording one of these entries elsewhere without
// changing it here gives it the general key of ticketActionKey() instead.
QString headerMenuKey(const QString& label) {
    static const QHash<QString, QString> keys{
        {QStringLiteral("Mover a otra mesa"), QStringLiteral("mover-mesa")},
        {QStringLiteral("Unir otra mesa"), QStringLiteral("unir-mesa")},
        {QStringLiteral("Reimprimir comanda"), QStringLiteral("reimprimir-comanda")},
        {QStringLiteral("Anular cuenta"), QStringLiteral("anular-cuenta")},
    };
    return keys.value(label, ticketActionKey(label));
}

// A switch without a default lets the compiler warn when a status is added. Preparing leaves the
// switch for the last return, which also gives the function a result for a value outside the list.
QString kitchenBadgeText(KitchenStatus status) {
    switch (status) {
    case KitchenStatus::ready:
        return QStringLiteral("Listo en cocina");
    case KitchenStatus::pending:
        return QStringLiteral("En cocina");
    case KitchenStatus::preparing:
        break;
    }
    return QStringLiteral("En preparación");
}

} // namespace

// The labels, rows and boxes start without a parent; each gets one when its layout is set on a
// widget or joins one that is. A widget left out of the layouts would be neither shown inside the
// header nor deleted with it.
TicketHeader::TicketHeader(QWidget* parent)
    : QWidget(parent)
    , m_topRow(new QHBoxLayout)
    , m_titleRow(new QHBoxLayout)
    , m_tools(new QHBoxLayout)
    , m_title(new FittingLabel(QString(), TextRole::figureMedium, Tone::neutral, Qt::AlignLeft))
    , m_subtitle(label(QString(), TextRole::bodyMedium, Tone::muted, QStringLiteral("subtitulo-ticket")))
    , m_menu(new QMenu(this))
    , m_customerLine(new QWidget)
    , m_customerRow(new QHBoxLayout(m_customerLine))
    , m_notice(new QWidget)
    , m_noticeText(label(QString(), TextRole::bodyStrong, Tone::warning, QStringLiteral("texto-aviso-ticket"),
                         {.wrap = true})) {
    m_menu->setObjectName(QStringLiteral("menu-cuenta"));
    // The tables joined on one bill lengthen the title: it shrinks to its one line beside the badges
    // rather than wrap and push the lines under it down.
    m_title->setObjectName(QStringLiteral("titulo-ticket"));
    // As high as its role's font, however far a long title scales it down.
    m_title->setFixedHeight(m_title->sizeHint().height());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Space::s);

    auto* top = new QWidget;
    top->setLayout(m_topRow);
    m_topRow->setSpacing(Space::s);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(Space::xxs);
    m_titleRow->setSpacing(Space::s);
    m_titleRow->addWidget(m_title, 1);
    titles->addLayout(m_titleRow);
    titles->addWidget(m_subtitle);
    m_topRow->addLayout(titles, 1);
    // The two buttons touch: each is a full touch target, and the title keeps their gap.
    m_tools->setSpacing(0);
    m_topRow->addLayout(m_tools);
    column->addWidget(top);

    m_customerRow->setContentsMargins(kPanelSide - Space::xs, 0, kPanelSide, 0);
    // The stretch stays last: the name widgets are inserted before it at 0 or 1, which keeps them
    // at the left.
    m_customerRow->addStretch(1);
    column->addWidget(m_customerLine);

    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("aviso-ticket"));
    box->setAttribute(Qt::WA_StyledBackground);
    setStyleProperty(box, "look", QStringLiteral("notice"));
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(Space::m, Space::s + Space::xxs, Space::m, Space::s + Space::xxs);
    boxRow->addWidget(new IconView(TepaliIcon::info, 18, inkOf(Tone::warning)), 0, Qt::AlignTop);
    boxRow->addWidget(m_noticeText, 1);
    auto* noticeLine = new QHBoxLayout(m_notice);
    noticeLine->setContentsMargins(kPanelSide, 0, kPanelSide, 0);
    noticeLine->addWidget(box);
    column->addWidget(m_notice);
    column->addSpacing(Space::xs);
}

void TicketHeader::setInput(const TicketPanelInput& input) {
    const Ticket& ticket = input.ticket;
    const bool buttons = !input.menuActions.isEmpty() || input.closable;
    // With a button at the right end the margin shrinks, as the button stands between the title
    // and the edge; without one the title keeps the panel's full side margin.
    m_topRow->setContentsMargins(kPanelSide, Space::m, buttons ? Space::xs : kPanelSide, 0);
    const QString modeLabel = labelOf(ticket.mode());
    // The tables' label wins whenever there is one; otherwise the title depends on the mode alone.
    const QString title = input.tablesLabel.value_or(
        ticket.mode() == ServiceMode::takeAway ? QStringLiteral("Para Llevar") : QStringLiteral("Ticket"));
    m_title->showText(title);
    // The mode gets a badge only when the title does not already say it. Position 1 is right after
    // the title, so this badge stands before the kitchen's even when it is made later.
    _showBadge(m_modeBadges,
               modeLabel != title ? std::optional<BadgeLook>({modeLabel, Tone::muted}) : std::nullopt,
               QStringLiteral("modalidad-ticket"), 1);
    std::optional<BadgeLook> kitchen;
    if (input.kitchenStatus) {
        const bool ready = *input.kitchenStatus == KitchenStatus::ready;
        kitchen = BadgeLook{kitchenBadgeText(*input.kitchenStatus), ready ? Tone::success : Tone::warning};
    }
    _showBadge(m_kitchenBadges, kitchen, QStringLiteral("estado-cocina"), m_titleRow->count());
    QStringList subtitle;
    if (ticket.orderNumber()) {
        subtitle.append(QStringLiteral("Pedido ") + *ticket.orderNumber());
    }
    if (ticket.itemCount() > 0) {
        subtitle.append(TicketPanel::productCountText(ticket.itemCount()));
    }
    // Joining a list puts the separator only between parts: order A-1 with no products reads
    // "Pedido A-1", and with neither part the line is empty and hidden.
    m_subtitle->setText(subtitle.join(QStringLiteral(" · ")));
    showUnderKey(m_subtitle, QStringLiteral("subtitulo-ticket"), !subtitle.isEmpty());
    _showMenu(input);
    _showClose(input.closable);
    _showCustomerName(input);
    _showNotice(input.notice);
}

// Shows the badge for `look` and hides the others of the same set; no look hides them all. Badges
// are kept by text, and the tone counts only when one is made, so a text must go with a single
// tone within its set.
void TicketHeader::_showBadge(QHash<QString, TepaliBadge*>& badges, const std::optional<BadgeLook>& look,
                              const QString& key, int position) {
    // A badge draws its text and colours once: each look keeps a badge of its own, and only the
    // one shown answers to the key.
    TepaliBadge* shown = nullptr;
    if (look) {
        shown = badges.value(look->text);
        if (shown == nullptr) {
            const ToneColors colors = colorsOf(look->tone);
            shown = new TepaliBadge(look->text, QColor::fromRgba(colors.fill), QColor::fromRgba(colors.ink));
            m_titleRow->insertWidget(position, shown, 0, Qt::AlignVCenter);
            badges.insert(look->text, shown);
        }
    }
    for (TepaliBadge* badge : std::as_const(badges)) {
        badge->setObjectName(badge == shown ? key : QString());
        badge->setVisible(badge == shown);
    }
}

void TicketHeader::_showMenu(const TicketPanelInput& input) {
    // The entries are written out as text, label|icon|kind with |rojo for a destructive one, and
    // compared with the last list. The same entries leave the menu as it is, even open; any
    // difference, order included, builds it anew. A field added to the entries must be added here
    // too, or a change in it alone would not show.
    QStringList key;
    for (const TicketMenuAction& entry : input.menuActions) {
        key.append(entry.label + QLatin1Char('|') + QString::number(static_cast<int>(entry.icon)) +
                   QLatin1Char('|') + QString::number(static_cast<int>(entry.kind)) +
                   (entry.destructive ? QStringLiteral("|rojo") : QString()));
    }
    if (key != m_menuKey) {
        m_menuKey = std::move(key);
        // The actions belong to the menu, so clearing it deletes them together with their
        // connections.
        m_menu->clear();
        for (const TicketMenuAction& entry : input.menuActions) {
            const QColor color = inkOf(entry.destructive ? Tone::danger : Tone::neutral);
            QAction* action = m_menu->addAction(ticketMenuIcon(entry.icon, color), entry.label);
            action->setObjectName(headerMenuKey(entry.label));
            // The kind is captured by value, since `entry` refers to an input that may be gone
            // when the action is chosen.
            connect(action, &QAction::triggered, this,
                    [this, kind = entry.kind] { Q_EMIT menuActionChosen(kind); });
        }
    }
    const bool offered = !input.menuActions.isEmpty();
    // The button is made the first time there is something to offer and stays hidden when there no
    // longer is.
    if (m_more == nullptr) {
        if (!offered) {
            return;
        }
        m_more = panelIconButton(iconOf(TepaliIcon::moreVertical, 22, inkOf(Tone::neutral)),
                                 QStringLiteral("Más acciones de la cuenta"),
                                 QStringLiteral("mas-acciones-cuenta"));
        // The place is worked out at each click, because the window may have moved and the menu
        // may have other entries since the last time.
        connect(m_more, &QToolButton::clicked, this, [this] { m_menu->popup(menuPlace()); });
        // Put in at the front, while the close button is added at the end, so their order does not
        // depend on which was made first.
        m_tools->insertWidget(0, m_more, 0, Qt::AlignTop);
    }
    showUnderKey(m_more, QStringLiteral("mas-acciones-cuenta"), offered);
}

void TicketHeader::_showClose(bool offered) {
    if (m_close == nullptr) {
        if (!offered) {
            return;
        }
        m_close = panelIconButton(iconOf(TepaliIcon::close, 22, inkOf(Tone::neutral)),
                                  QStringLiteral("Salir de la mesa"), QStringLiteral("salir-de-la-mesa"));
        connect(m_close, &QToolButton::clicked, this, &TicketHeader::closeAsked);
        m_tools->addWidget(m_close, 0, Qt::AlignTop);
    }
    showUnderKey(m_close, QStringLiteral("salir-de-la-mesa"), offered);
}

// Shows either the button that asks for a name or the pill that holds one, never both. Each is
// made when first needed, so a ticket that gains and loses its name ends up with both made and one
// hidden.
void TicketHeader::_showCustomerName(const TicketPanelInput& input) {
    const bool offered = input.namesCustomer;
    m_customerLine->setVisible(offered);
    if (!offered) {
        return;
    }
    const std::optional<QString>& name = input.ticket.customerName();
    if (!name && m_addName == nullptr) {
        m_addName = new QToolButton;
        m_addName->setObjectName(QStringLiteral("nombre-cliente-llevar"));
        m_addName->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_addName->setText(QStringLiteral("Nombre del cliente"));
        m_addName->setIcon(iconOf(TepaliIcon::add, 16, inkOf(Tone::brand)));
        m_addName->setAutoRaise(true);
        m_addName->setMinimumHeight(kPanelTouchTarget);
        connect(m_addName, &QToolButton::clicked, this, &TicketHeader::customerNameEditAsked);
        m_customerRow->insertWidget(0, m_addName);
    }
    if (name && m_namePill == nullptr) {
        m_namePill = new QWidget;
        m_namePill->setObjectName(QStringLiteral("nombre-cliente-elegido"));
        m_namePill->setAttribute(Qt::WA_StyledBackground);
        setStyleProperty(m_namePill, "look", QStringLiteral("namePill"));
        auto* pillRow = new QHBoxLayout(m_namePill);
        pillRow->setContentsMargins(Space::m, 0, 0, 0);
        pillRow->setSpacing(Space::xs);
        auto* person = new QLabel;
        person->setPixmap(iconOf(TepaliIcon::personSmall, 16, inkOf(Tone::brand)).pixmap(16, 16));
        pillRow->addWidget(person);
        m_name = label(QString(), TextRole::bodyHeavy, Tone::brand, QStringLiteral("para-cliente"));
        pillRow->addWidget(m_name);
        m_editName = panelIconButton(iconOf(TepaliIcon::pencil, 14, inkOf(Tone::muted)),
                                     QStringLiteral("Cambiar el nombre del cliente"),
                                     QStringLiteral("editar-nombre-cliente"));
        connect(m_editName, &QToolButton::clicked, this, &TicketHeader::customerNameEditAsked);
        pillRow->addWidget(m_editName);
        // The row reads add button, pill, stretch whichever came first: the button goes in at 0
        // and pushes an existing pill to 1, and a pill made second goes in at 1.
        m_customerRow->insertWidget(m_addName != nullptr ? 1 : 0, m_namePill);
    }
    if (name && m_removeName == nullptr) {
        m_removeName = panelIconButton(iconOf(TepaliIcon::close, 16, inkOf(Tone::muted)),
                                       QStringLiteral("Quitar el nombre del cliente"),
                                       QStringLiteral("quitar-nombre-cliente"));
        connect(m_removeName, &QToolButton::clicked, this, &TicketHeader::customerNameRemovalAsked);
        // A name at this point means that the pill was made above, so its layout exists; the
        // button lands after the pencil.
        m_namePill->layout()->addWidget(m_removeName);
    }
    if (m_addName != nullptr) {
        showUnderKey(m_addName, QStringLiteral("nombre-cliente-llevar"), !name);
    }
    if (m_namePill != nullptr) {
        // The pill keeps its own name while hidden; what it holds answers to keys.
        m_namePill->setVisible(name.has_value());
        // Without a name the hidden pill is left with the bare prefix, so the last customer's name
        // does not linger in it.
        m_name->setText(QStringLiteral("Para: ") + name.value_or(QString()));
        showUnderKey(m_name, QStringLiteral("para-cliente"), name.has_value());
        showUnderKey(m_editName, QStringLiteral("editar-nombre-cliente"), name.has_value());
    }
    if (m_removeName != nullptr) {
        showUnderKey(m_removeName, QStringLiteral("quitar-nombre-cliente"), name.has_value());
    }
}

void TicketHeader::_showNotice(const std::optional<QString>& notice) {
    // No notice empties the text as well as hiding the line, so an old message does not stay
    // behind.
    m_noticeText->setText(notice.value_or(QString()));
    // The box keeps its own name while hidden; its text answers to the key.
    m_notice->setVisible(notice.has_value());
    showUnderKey(m_noticeText, QStringLiteral("texto-aviso-ticket"), notice.has_value());
}

// Places the menu under the button with their right edges in line: a button 44 wide and a menu 200
// wide put the menu 156 to the left of the button. Needs the button to exist, which holds because
// its click is what asks.
QPoint TicketHeader::menuPlace() const {
    const QSize menu = m_menu->sizeHint();
    const QWidget* window = m_more->window();
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    QPoint place = m_more->mapToGlobal(QPoint(m_more->width() - menu.width(), m_more->height()));
    // If the menu would pass the window's lower edge, it opens above the button instead, its
    // bottom on the button's top.
    if (place.y() + menu.height() > area.bottom() + 1) {
        place.setY(m_more->mapToGlobal(QPoint(0, 0)).y() - menu.height());
    }
    // The max keeps the upper bound from falling below the lower one, which std::clamp does not
    // allow. In a window 300 wide at 0, a menu of 340 would give a bound of -40; it becomes 0, and
    // the menu starts at the left edge and runs over the right one.
    place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - menu.width())));
    place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() + 1 - menu.height())));
    return place;
}

} // namespace tepali
