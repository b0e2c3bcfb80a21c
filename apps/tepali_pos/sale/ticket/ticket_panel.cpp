#include "apps/tepali_pos/sale/ticket/ticket_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/sale/parts/discard.h"
#include "apps/tepali_pos/sale/parts/drawn_icon.h"
#include "apps/tepali_pos/sale/ticket/fly_to_ticket.h"
#include "apps/tepali_pos/sale/parts/quantity_stepper.h"
#include "apps/tepali_pos/sale/parts/sale_icons.h"
#include "tepali_ui/widgets/badge.h"
#include "tepali_ui/widgets/primary_button.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

namespace {

constexpr int kPanelSide = 16;
/// The height of every icon button and menu row, as the kit's other controls.
constexpr int kTouchTarget = 48;
const QColor kAmberText = QColor(0x92, 0x40, 0x0E);
const QColor kPanelAmberFill = QColor(0xFE, 0xF3, 0xC7);
const QColor kPanelGreenText = QColor(0x16, 0x65, 0x34);
const QColor kPanelGreenFill = QColor(0xDC, 0xF2, 0xE3);

QColor muted() {
    return QColor::fromRgba(TepaliColors::kMuted);
}

QColor ink() {
    return QColor::fromRgba(TepaliColors::kInk);
}

QLabel* textLabel(const QString& text, TextStyle style, const QString& key = {}) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    TepaliTheme::setTextStyle(label, style);
    if (!key.isEmpty()) {
        label->setObjectName(key);
    }
    return label;
}

TextStyle panelStyle(TextRole role, QColor color, int weight = -1, int pixelSize = -1) {
    TextStyle style = TepaliTheme::light().text(role);
    style.color = std::move(color);
    if (weight >= 0) {
        style.font.setWeight(static_cast<QFont::Weight>(weight));
    }
    if (pixelSize > 0) {
        style.font.setPixelSize(pixelSize);
    }
    return style;
}

QWidget* hairline(int inset = 0) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(inset, 0, inset, 0);
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(TepaliColors::kHairline));
    line->setPalette(palette);
    row->addWidget(line);
    return holder;
}

QLabel* groupHeading(const QString& text, const QString& key) {
    TextStyle style = panelStyle(TextRole::labelSmall, muted(), QFont::ExtraBold);
    style.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    QLabel* label = textLabel(text, style, key);
    label->setContentsMargins(kPanelSide, 12, kPanelSide, 4);
    return label;
}

QIcon menuIcon(TicketMenuIcon icon, const QColor& color) {
    constexpr int size = 20;
    return drawnIcon(size, [icon, color](QPainter& painter) {
        painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        switch (icon) {
        case TicketMenuIcon::swap:
            painter.drawLine(QPointF(4, 7), QPointF(16, 7));
            painter.drawLine(QPointF(13, 4), QPointF(16, 7));
            painter.drawLine(QPointF(13, 10), QPointF(16, 7));
            painter.drawLine(QPointF(4, 13), QPointF(16, 13));
            painter.drawLine(QPointF(7, 10), QPointF(4, 13));
            painter.drawLine(QPointF(7, 16), QPointF(4, 13));
            break;
        case TicketMenuIcon::link:
            painter.drawRoundedRect(QRectF(2, 7, 8, 6), 3, 3);
            painter.drawRoundedRect(QRectF(7, 7, 8, 6), 3, 3);
            painter.drawLine(QPointF(17, 2), QPointF(17, 8));
            painter.drawLine(QPointF(14, 5), QPointF(20, 5));
            break;
        case TicketMenuIcon::print:
            painter.drawRect(QRectF(6, 3, 8, 4));
            painter.drawRoundedRect(QRectF(3, 7, 14, 7), 2, 2);
            painter.drawRect(QRectF(6, 12, 8, 5));
            break;
        case TicketMenuIcon::block:
            painter.drawEllipse(QRectF(3, 3, 14, 14));
            painter.drawLine(QPointF(5.5, 14.5), QPointF(14.5, 5.5));
            break;
        }
    });
}

QIcon dotsIcon() {
    return drawnIcon(22, [](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink());
        for (int i = 0; i < 3; ++i) {
            painter.drawEllipse(QPointF(11, 5 + 6 * i), 1.8, 1.8);
        }
    });
}

QIcon personIcon() {
    return drawnIcon(16, [](QPainter& painter) {
        painter.setPen(QPen(QColor::fromRgba(TepaliColors::kBrandPurple), 1.5));
        painter.drawEllipse(QRectF(5, 2, 6, 6));
        painter.drawArc(QRectF(2, 9, 12, 10), 0, 180 * 16);
    });
}

/// A square icon button as large as the kit's other touch targets.
QToolButton* iconButton(const QIcon& icon, const QString& tip, const QString& key) {
    auto* button = new QToolButton;
    button->setObjectName(key);
    button->setIcon(icon);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(kTouchTarget, kTouchTarget);
    return button;
}

/// "imprimir-precuenta" for "Imprimir precuenta"; "cobrar" for "Cobrar S/ 39.00".
QString actionKey(const QString& label) {
    if (label.startsWith(QStringLiteral("Cobrar "))) {
        return QStringLiteral("cobrar");
    }
    return label.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

QString menuKey(const QString& label) {
    static const QHash<QString, QString> keys{
        {QStringLiteral("Mover a otra mesa"), QStringLiteral("mover-mesa")},
        {QStringLiteral("Unir otra mesa"), QStringLiteral("unir-mesa")},
        {QStringLiteral("Reimprimir comanda"), QStringLiteral("reimprimir-comanda")},
        {QStringLiteral("Anular cuenta"), QStringLiteral("anular-cuenta")},
    };
    return keys.value(label, actionKey(label));
}

QString detailsOf(const TicketItem& item) {
    QStringList parts;
    if (item.quantity() > 1 && item.status() != ItemStatus::pending) {
        parts.append(QString::number(item.quantity()) + QStringLiteral(" ×"));
    }
    for (const SelectedOption& option : item.selections()) {
        parts.append(option.optionName());
    }
    if (item.note()) {
        parts.append(QStringLiteral("Nota: ") + *item.note());
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace

/// One line of the ticket (key "linea-<id>"): a tap anywhere outside its buttons runs the tap
/// action; the stepper, the void button or the "Anulado" badge stand at its right.
class TicketLineView : public QWidget {
public:
    TicketLineView(const TicketItem& item, bool voidable, std::function<void(int)> onQuantity,
                   std::function<void()> onVoid, std::function<void()> onTap)
        : m_item(item)
        , m_voidable(voidable)
        , m_onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("linea-") + item.id());
        setCursor(Qt::PointingHandCursor);
        const bool pending = item.status() == ItemStatus::pending;
        const bool voided = item.status() == ItemStatus::voided;
        setAccessibleDescription(pending ? QStringLiteral("Toca para editar")
                                         : QStringLiteral("Toca para ver el detalle"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(kPanelSide, 10, kPanelSide - 4, 10);
        row->setSpacing(10);

        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        auto* nameRow = new QHBoxLayout;
        nameRow->setSpacing(4);
        TextStyle nameStyle = panelStyle(TextRole::bodyLarge, voided ? muted() : ink(), QFont::Bold);
        nameStyle.font.setStrikeOut(voided);
        QLabel* name = textLabel(item.name(), nameStyle, QStringLiteral("nombre-linea"));
        name->setWordWrap(true);
        nameRow->addWidget(name);
        if (pending) {
            auto* pencil = new QLabel;
            pencil->setPixmap(pencilIcon(14, muted()).pixmap(14, 14));
            nameRow->addWidget(pencil, 0, Qt::AlignVCenter);
        }
        nameRow->addStretch(1);
        column->addLayout(nameRow);
        const QString details = detailsOf(item);
        if (!details.isEmpty()) {
            TextStyle detailStyle = panelStyle(TextRole::bodySmall, muted());
            detailStyle.font.setStrikeOut(voided);
            QLabel* detailLabel = textLabel(details, detailStyle, QStringLiteral("detalle-linea"));
            detailLabel->setWordWrap(true);
            column->addWidget(detailLabel);
        }
        if (voided && item.voidReason()) {
            QLabel* reason = textLabel(
                QStringLiteral("Anulado: ") + *item.voidReason(),
                panelStyle(TextRole::bodySmall, QColor::fromRgba(TepaliColors::kDanger), QFont::Bold),
                QStringLiteral("motivo-linea"));
            reason->setWordWrap(true);
            column->addWidget(reason);
        }
        row->addLayout(column, 1);

        const Money amount = voided ? item.unitTotal() * item.quantity() : item.total();
        TextStyle amountStyle = panelStyle(TextRole::bodyLarge, voided ? muted() : ink(), QFont::Bold);
        amountStyle.font.setStrikeOut(voided);
        QLabel* amountLabel = textLabel(amount.format(), amountStyle, QStringLiteral("monto-linea"));
        row->addWidget(amountLabel, 0, Qt::AlignTop);

        if (pending) {
            row->addWidget(new QuantityStepper(item.quantity(), 0, std::move(onQuantity), false), 0,
                           Qt::AlignVCenter);
        } else if (voided) {
            row->addWidget(new TepaliBadge(QStringLiteral("Anulado"),
                                           QColor::fromRgba(TepaliColors::kDangerTint),
                                           QColor::fromRgba(TepaliColors::kDanger)),
                           0, Qt::AlignVCenter);
        } else if (voidable) {
            QToolButton* voidButton =
                iconButton(menuIcon(TicketMenuIcon::block, QColor::fromRgba(TepaliColors::kDanger)),
                           QStringLiteral("Anular ") + item.name(), QStringLiteral("anular-") + item.id());
            connect(voidButton, &QToolButton::clicked, this, std::move(onVoid));
            row->addWidget(voidButton, 0, Qt::AlignVCenter);
        }
    }

    /// Whether this widget still draws `item` as it should.
    bool shows(const TicketItem& item, bool voidable) const {
        return item == m_item && voidable == m_voidable;
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
            m_onTap();
        }
    }

private:
    TicketItem m_item;
    bool m_voidable;
    std::function<void()> m_onTap;
};

QString TicketPanel::productCountText(int count) {
    return count == 1 ? QStringLiteral("1 producto") : QString::number(count) + QStringLiteral(" productos");
}

TicketPanel::TicketPanel(TicketPanelInput input, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(input))
    , m_header(new QWidget)
    , m_headerColumn(new QVBoxLayout(m_header))
    , m_openingBar(new QProgressBar)
    , m_divider(hairline())
    , m_scroll(new QScrollArea)
    , m_bodyWidget(new QWidget)
    , m_bodyColumn(new QVBoxLayout(m_bodyWidget))
    , m_emptyText(textLabel(QStringLiteral("Toca un producto para agregarlo"),
                            panelStyle(TextRole::bodyMedium, muted()), QStringLiteral("ticket-vacio")))
    , m_sentHeading(groupHeading(QStringLiteral("Ya en cocina"), QStringLiteral("grupo-ya-en-cocina")))
    , m_pendingHeading(groupHeading(QStringLiteral("Por enviar"), QStringLiteral("grupo-por-enviar")))
    , m_total(textLabel(QString(), panelStyle(TextRole::headlineMedium, ink(), QFont::ExtraBold, 26),
                        QStringLiteral("total-ticket")))
    , m_totalBump(new TicketBump(nullptr, 1.08, m_total))
    , m_hint(textLabel(QString(), panelStyle(TextRole::bodySmall, muted()), QStringLiteral("pista-ticket")))
    , m_actions(new QWidget)
    , m_actionColumn(new QVBoxLayout(m_actions))
    , m_menu(new QMenu(this)) {
    setObjectName(QStringLiteral("panel-ticket"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_menu->setObjectName(QStringLiteral("menu-cuenta"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_headerColumn->setContentsMargins(0, 0, 0, 0);
    m_headerColumn->setSpacing(8);
    column->addWidget(m_header);
    m_openingBar->setObjectName(QStringLiteral("abriendo-mesa"));
    m_openingBar->setRange(0, 0);
    m_openingBar->setTextVisible(false);
    m_openingBar->setFixedHeight(3);
    column->addWidget(m_openingBar);
    column->addWidget(m_divider);

    m_scroll->setObjectName(QStringLiteral("lineas-ticket"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bodyWidget->setAutoFillBackground(false);
    m_bodyColumn->setContentsMargins(0, 4, 0, 4);
    m_bodyColumn->setSpacing(0);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setParent(m_bodyWidget);
    m_sentHeading->setParent(m_bodyWidget);
    m_pendingHeading->setParent(m_bodyWidget);
    // Each stands in the body only while a ticket needs it.
    m_emptyText->hide();
    m_sentHeading->hide();
    m_pendingHeading->hide();
    m_scroll->setWidget(m_bodyWidget);
    column->addWidget(m_scroll, 1);

    column->addWidget(hairline());
    auto* footer = new QWidget;
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(kPanelSide, 12, kPanelSide, kPanelSide);
    footerColumn->setSpacing(0);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(
        textLabel(QStringLiteral("Total"), panelStyle(TextRole::titleMedium, ink(), QFont::Bold)));
    totalRow->addStretch(1);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalRow->addWidget(m_totalBump);
    footerColumn->addLayout(totalRow);
    m_hint->setWordWrap(true);
    footerColumn->addWidget(m_hint);
    m_actionColumn->setContentsMargins(0, 0, 0, 0);
    m_actionColumn->setSpacing(10);
    footerColumn->addWidget(m_actions);
    column->addWidget(footer);

    setInput(std::move(m_input));
}

TicketPanel::~TicketPanel() = default;

void TicketPanel::setInput(TicketPanelInput input) {
    m_input = std::move(input);
    rebuildHeader();
    rebuildBody();
    rebuildFooter();
}

QStringList TicketPanel::headerKey() const {
    const Ticket& ticket = m_input.ticket;
    QStringList key{m_input.tablesLabel.value_or(QString()),
                    labelOf(ticket.mode()),
                    m_input.kitchenStatus ? codeOf(*m_input.kitchenStatus) : QString(),
                    ticket.orderNumber().value_or(QString()),
                    QString::number(ticket.itemCount()),
                    m_input.onClose ? QStringLiteral("cerrar") : QString(),
                    m_input.onEditCustomerName ? QStringLiteral("nombre") : QString(),
                    m_input.onRemoveCustomerName ? QStringLiteral("quitar") : QString(),
                    ticket.customerName().value_or(QString()),
                    m_input.notice.value_or(QString())};
    for (const TicketMenuAction& entry : m_input.menuActions) {
        key.append(entry.label);
    }
    return key;
}

void TicketPanel::rebuildHeader() {
    m_openingBar->setVisible(m_input.opening);
    m_divider->setVisible(!m_input.opening);
    // New widgets cost far more than comparing texts: the same header stays.
    QStringList key = headerKey();
    if (key == m_headerKey) {
        return;
    }
    m_headerKey = std::move(key);
    const Ticket& ticket = m_input.ticket;
    while (QLayoutItem* item = m_headerColumn->takeAt(0)) {
        discardLater(item->widget());
        delete item;
    }
    auto* top = new QWidget;
    auto* row = new QHBoxLayout(top);
    const bool buttons = !m_input.menuActions.isEmpty() || m_input.onClose;
    row->setContentsMargins(kPanelSide, 12, buttons ? 4 : kPanelSide, 0);
    row->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    const QString modeLabel = labelOf(ticket.mode());
    const QString title = m_input.tablesLabel.value_or(
        ticket.mode() == ServiceMode::takeAway ? QStringLiteral("Para Llevar") : QStringLiteral("Ticket"));
    QLabel* titleLabel = textLabel(title, panelStyle(TextRole::titleLarge, ink(), QFont::ExtraBold, 20),
                                   QStringLiteral("titulo-ticket"));
    titleLabel->setWordWrap(true);
    titleRow->addWidget(titleLabel, 1);
    if (modeLabel != title) {
        auto* badge = new TepaliBadge(modeLabel, QColor::fromRgba(TepaliColors::kSoftFill), muted());
        badge->setObjectName(QStringLiteral("modalidad-ticket"));
        titleRow->addWidget(badge, 0, Qt::AlignVCenter);
    }
    if (m_input.kitchenStatus) {
        const KitchenStatus status = *m_input.kitchenStatus;
        const bool ready = status == KitchenStatus::ready;
        const QString text = ready                              ? QStringLiteral("Listo en cocina")
                             : status == KitchenStatus::pending ? QStringLiteral("En cocina")
                                                                : QStringLiteral("En preparación");
        auto* badge = new TepaliBadge(text, ready ? kPanelGreenFill : kPanelAmberFill,
                                      ready ? kPanelGreenText : kAmberText);
        badge->setObjectName(QStringLiteral("estado-cocina"));
        titleRow->addWidget(badge, 0, Qt::AlignVCenter);
    }
    titles->addLayout(titleRow);
    QStringList subtitle;
    if (ticket.orderNumber()) {
        subtitle.append(QStringLiteral("Pedido ") + *ticket.orderNumber());
    }
    if (ticket.itemCount() > 0) {
        subtitle.append(productCountText(ticket.itemCount()));
    }
    if (!subtitle.isEmpty()) {
        titles->addWidget(textLabel(subtitle.join(QStringLiteral(" · ")),
                                    panelStyle(TextRole::bodyMedium, muted()),
                                    QStringLiteral("subtitulo-ticket")));
    }
    row->addLayout(titles, 1);
    // The two buttons touch: each is a full touch target, and the title keeps their gap.
    auto* tools = new QHBoxLayout;
    tools->setSpacing(0);
    row->addLayout(tools);

    m_menu->clear();
    if (!m_input.menuActions.isEmpty()) {
        for (qsizetype i = 0; i < m_input.menuActions.size(); ++i) {
            const TicketMenuAction& entry = m_input.menuActions[i];
            const QColor color = entry.destructive ? QColor::fromRgba(TepaliColors::kDanger) : ink();
            QAction* action = m_menu->addAction(menuIcon(entry.icon, color), entry.label);
            action->setObjectName(menuKey(entry.label));
            connect(action, &QAction::triggered, this, [this, i] {
                if (i < m_input.menuActions.size() && m_input.menuActions[i].onSelected) {
                    run(m_input.menuActions[i].onSelected);
                }
            });
        }
        QToolButton* more = iconButton(dotsIcon(), QStringLiteral("Más acciones de la cuenta"),
                                       QStringLiteral("mas-acciones-cuenta"));
        connect(more, &QToolButton::clicked, this,
                [this, more] { m_menu->popup(more->mapToGlobal(QPoint(0, more->height()))); });
        tools->addWidget(more, 0, Qt::AlignTop);
    }
    if (m_input.onClose) {
        QToolButton* close =
            iconButton(iconOf(TepaliIcon::close, 22, ink()), QStringLiteral("Salir de la mesa"),
                       QStringLiteral("salir-de-la-mesa"));
        connect(close, &QToolButton::clicked, this, [this] { run(m_input.onClose); });
        tools->addWidget(close, 0, Qt::AlignTop);
    }
    m_headerColumn->addWidget(top);

    if (m_input.onEditCustomerName) {
        auto* holder = new QWidget;
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(kPanelSide - 4, 0, kPanelSide, 0);
        if (!ticket.customerName()) {
            auto* add = new QToolButton;
            add->setObjectName(QStringLiteral("nombre-cliente-llevar"));
            add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            add->setText(QStringLiteral("Nombre del cliente"));
            add->setIcon(plusIcon(16, QColor::fromRgba(TepaliColors::kBrandPurple)));
            add->setAutoRaise(true);
            add->setMinimumHeight(kTouchTarget);
            connect(add, &QToolButton::clicked, this, [this] { run(m_input.onEditCustomerName); });
            line->addWidget(add);
        } else {
            auto* pill = new QWidget;
            pill->setObjectName(QStringLiteral("nombre-cliente-elegido"));
            pill->setAttribute(Qt::WA_StyledBackground);
            pill->setStyleSheet(
                QStringLiteral("#nombre-cliente-elegido { background: #F3F0FA; border: 1px solid "
                               "#DCD3EE; border-radius: 24px; }"));
            auto* pillRow = new QHBoxLayout(pill);
            pillRow->setContentsMargins(12, 0, 0, 0);
            pillRow->setSpacing(4);
            auto* person = new QLabel;
            person->setPixmap(personIcon().pixmap(16, 16));
            pillRow->addWidget(person);
            pillRow->addWidget(
                textLabel(QStringLiteral("Para: ") + *ticket.customerName(),
                          panelStyle(TextRole::labelLarge, QColor::fromRgba(TepaliColors::kBrandPurple),
                                     QFont::ExtraBold),
                          QStringLiteral("para-cliente")));
            QToolButton* edit =
                iconButton(pencilIcon(14, muted()), QStringLiteral("Cambiar el nombre del cliente"),
                           QStringLiteral("editar-nombre-cliente"));
            connect(edit, &QToolButton::clicked, this, [this] { run(m_input.onEditCustomerName); });
            pillRow->addWidget(edit);
            if (m_input.onRemoveCustomerName) {
                QToolButton* remove = iconButton(iconOf(TepaliIcon::close, 16, muted()),
                                                 QStringLiteral("Quitar el nombre del cliente"),
                                                 QStringLiteral("quitar-nombre-cliente"));
                connect(remove, &QToolButton::clicked, this, [this] { run(m_input.onRemoveCustomerName); });
                pillRow->addWidget(remove);
            }
            line->addWidget(pill);
        }
        line->addStretch(1);
        m_headerColumn->addWidget(holder);
    }
    if (m_input.notice) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("aviso-ticket"));
        box->setAttribute(Qt::WA_StyledBackground);
        box->setStyleSheet(QStringLiteral("#aviso-ticket { background: #FEF3C7; border-radius: 12px; }"));
        auto* boxRow = new QHBoxLayout(box);
        boxRow->setContentsMargins(12, 10, 12, 10);
        boxRow->addWidget(new IconView(TepaliIcon::info, 18, kAmberText), 0, Qt::AlignTop);
        QLabel* text = textLabel(*m_input.notice, panelStyle(TextRole::bodyMedium, kAmberText, QFont::Bold),
                                 QStringLiteral("texto-aviso-ticket"));
        text->setWordWrap(true);
        boxRow->addWidget(text, 1);
        auto* holder = new QWidget;
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(kPanelSide, 0, kPanelSide, 0);
        line->addWidget(box);
        m_headerColumn->addWidget(holder);
    }
    m_headerColumn->addSpacing(4);
}

void TicketPanel::rebuildBody() {
    const Ticket& ticket = m_input.ticket;
    // The lines, headings and dividers stay children of one body and are only laid out again: a
    // widget that changes parent is styled anew, which costs far more than the layout.
    while (QLayoutItem* item = m_bodyColumn->takeAt(0)) {
        delete item;
    }
    QHash<QString, TicketLineView*> kept;
    const bool voidable = static_cast<bool>(m_input.onVoidItem);
    qsizetype dividers = 0;
    QList<QWidget*> placed;
    auto place = [this, &placed](QWidget* widget) {
        m_bodyColumn->addWidget(widget);
        placed.append(widget);
    };
    auto lineFor = [&](const TicketItem& item) {
        TicketLineView* view = m_lines.value(item.id());
        if (view == nullptr || !view->shows(item, voidable)) {
            const QString id = item.id();
            view = new TicketLineView(
                item, voidable,
                [this, id](int quantity) {
                    // A copy runs: the action gives the panel a new input, which replaces this one.
                    const auto onQuantityChanged = m_input.onQuantityChanged;
                    if (onQuantityChanged) {
                        onQuantityChanged(id, quantity);
                    }
                },
                [this, id] {
                    const auto onVoidItem = m_input.onVoidItem;
                    if (onVoidItem) {
                        onVoidItem(id);
                    }
                },
                [this, id] {
                    const auto onItemTap = m_input.onItemTap;
                    if (onItemTap) {
                        onItemTap(id);
                    }
                });
            view->setParent(m_bodyWidget);
        }
        kept.insert(item.id(), view);
        return view;
    };
    auto addGroup = [&](QLabel* heading, const QList<TicketItem>& items) {
        if (items.isEmpty()) {
            return;
        }
        if (heading != nullptr) {
            place(heading);
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i > 0) {
                if (dividers == m_dividers.size()) {
                    QWidget* divider = hairline(kPanelSide);
                    divider->setParent(m_bodyWidget);
                    m_dividers.append(divider);
                }
                place(m_dividers[dividers++]);
            }
            place(lineFor(items[i]));
        }
    };

    if (ticket.items().isEmpty()) {
        m_bodyColumn->addStretch(1);
        place(m_emptyText);
        m_bodyColumn->addStretch(1);
    } else {
        QList<TicketItem> sent;
        QList<TicketItem> pending;
        for (const TicketItem& item : ticket.items()) {
            (item.status() == ItemStatus::pending ? pending : sent).append(item);
        }
        if (sent.isEmpty()) {
            addGroup(nullptr, pending);
        } else {
            addGroup(m_sentHeading, sent);
            addGroup(m_pendingHeading, pending);
        }
        m_bodyColumn->addStretch(1);
    }
    for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it) {
        if (kept.value(it.key()) != it.value()) {
            discardLater(it.value());
        }
    }
    m_lines = std::move(kept);
    for (const QPointer<QWidget>& widget : std::as_const(m_placed)) {
        if (widget && !placed.contains(widget.data()) && !widget->isHidden()) {
            widget->hide();
        }
    }
    m_placed.clear();
    for (QWidget* widget : std::as_const(placed)) {
        if (widget->isHidden()) {
            widget->show();
        }
        m_placed.append(widget);
    }
}

void TicketPanel::rebuildFooter() {
    m_total->setText(m_input.ticket.total().format());
    m_totalBump->setObjectName(m_input.totalKey.value_or(QString()));
    m_totalBump->setSignal(m_input.bumpSignal);
    m_hint->setText(m_input.hint.value_or(QString()));
    m_hint->setVisible(m_input.hint.has_value());
    QStringList key;
    for (const TicketAction& action : m_input.actions) {
        key.append(action.label + (action.primary ? QStringLiteral("|principal") : QString()) +
                   (action.onPressed ? QString() : QStringLiteral("|apagado")));
    }
    if (key == m_actionsKey) {
        return;
    }
    m_actionsKey = std::move(key);
    while (QLayoutItem* item = m_actionColumn->takeAt(0)) {
        discardLater(item->widget());
        delete item;
    }
    m_actions->setVisible(!m_input.actions.isEmpty());
    for (qsizetype i = 0; i < m_input.actions.size(); ++i) {
        const TicketAction& action = m_input.actions[i];
        // The button runs the action of its place at the time of the press.
        auto press = [this, i] {
            if (i < m_input.actions.size()) {
                run(m_input.actions[i].onPressed);
            }
        };
        QPushButton* button = nullptr;
        if (action.primary) {
            button = new TepaliPrimaryButton(
                action.label, action.onPressed ? std::function<void()>(press) : nullptr, true, true);
        } else {
            button = new QPushButton(action.label);
            setButtonVariant(button, ButtonVariant::outlined);
            button->setEnabled(static_cast<bool>(action.onPressed));
            connect(button, &QPushButton::clicked, this, press);
        }
        button->setObjectName(actionKey(action.label));
        button->setMinimumHeight(48);
        m_actionColumn->addWidget(button);
    }
    // The buttons keep their 10-pixel gap from the total or the hint above them.
    m_actions->setContentsMargins(0, m_input.actions.isEmpty() ? 0 : 10, 0, 0);
}

void TicketPanel::run(std::function<void()> action) {
    // Runs a copy: the action usually gives the panel a new input, which replaces the original.
    if (action) {
        action();
    }
}

} // namespace tepali
