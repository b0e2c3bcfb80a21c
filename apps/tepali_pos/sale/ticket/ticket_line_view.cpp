/*
 * Draws one ticket line as a row: name and small texts in a stretching column, then the amount,
 * then the control that suits the status. The constructor settles what depends on the status
 * (pencil, stepper, badge, strike-out), and the _show methods fill in the rest from m_item, both
 * there and again in setItem. Details, void reason and void button are built at the first need and
 * afterwards only hidden. Nothing the user does changes m_item: presses go out as signals carrying
 * the line's id, and a new look comes in through setItem.
 */
#include "apps/tepali_pos/sale/ticket/ticket_line_view.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/sale/parts/quantity_stepper.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "apps/tepali_pos/sale/ticket/ticket_panel_input.h"
#include "apps/tepali_pos/sale/ticket/ticket_panel_look.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/badge.h"

namespace tepali {

namespace {

/// The room above and below a line, and between its texts and its controls.
constexpr int kLineGap = Space::s + Space::xxs;

// A pending line leaves its quantity to the stepper. Two sent units with Grande and the note sin
// sal give "2 × · Grande · Nota: sin sal"; the same line pending starts at Grande. With nothing to
// tell the text is empty, and _showDetails then hides the label.
QString ticketLineDetails(const TicketItem& item) {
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

/// The line's own texts: struck out and muted once voided.
QLabel* ticketLineLabel(const QString& text, TextRole role, Tone tone, bool voided, const QString& key) {
    return label(text, role, voided ? Tone::muted : tone, key, {.strikeOut = voided});
}

/// The line's row, keeping its heights for the widths it was measured at until it changes: the
/// ticket's scroll area measures the column of lines at two widths, with and without its scroll bar,
/// and a box layout keeps one, so each change of the ticket measured every line's wrapped texts again.
class TicketLineRow : public QHBoxLayout {
public:
    using QHBoxLayout::QHBoxLayout;

    int heightForWidth(int width) const override { return measured(width).height; }
    int minimumHeightForWidth(int width) const override { return measured(width).minimum; }
    // Drops every kept height, since a changed child may wrap differently; without this the row
    // would go on answering with the old ones.
    void invalidate() override {
        m_heights.clear();
        QHBoxLayout::invalidate();
    }

private:
    struct Heights {
        int height;
        int minimum;
    };

    Heights measured(int width) const {
        if (const auto known = m_heights.constFind(width); known != m_heights.cend()) {
            return *known;
        }
        // The qualified call reaches the box's own measuring; the plain name would come back to
        // the override above and never end.
        const int height = QHBoxLayout::heightForWidth(width);
        // The box answers the minimum through `heightForWidth`, which finds this height.
        m_heights.insert(width, {height, height});
        // The entry just stored stops a recursion: the box's minimum calls the virtual
        // heightForWidth, which now answers at once from the table. The box still holds its
        // figures for this same width, so the minimum belongs to it, and the provisional entry is
        // then overwritten.
        const Heights heights{height, QHBoxLayout::minimumHeightForWidth(width)};
        m_heights.insert(width, heights);
        return heights;
    }

    mutable QHash<int, Heights> m_heights;
};

} // namespace

// _voided() reads m_item inside this list, so m_item must stay declared ahead of the labels in the
// class.
TicketLineView::TicketLineView(const TicketItem& item, bool voidable, QWidget* parent)
    : QWidget(parent)
    , m_item(item)
    , m_voidable(voidable)
    , m_column(new QVBoxLayout)
    , m_name(ticketLineLabel(item.name(), TextRole::titleMediumStrong, Tone::neutral, _voided(),
                             QStringLiteral("nombre-linea")))
    , m_amount(ticketLineLabel(QString(), TextRole::titleMediumStrong, Tone::neutral, _voided(),
                               QStringLiteral("monto-linea"))) {
    setObjectName(QStringLiteral("linea-") + item.id());
    setCursor(Qt::PointingHandCursor);
    const bool pending = item.status() == ItemStatus::pending;
    setAccessibleDescription(pending ? QStringLiteral("Toca para editar")
                                     : QStringLiteral("Toca para ver el detalle"));
    auto* row = new TicketLineRow(this);
    row->setContentsMargins(kPanelSide, kLineGap, kPanelSide - Space::xs, kLineGap);
    row->setSpacing(kLineGap);

    m_column->setSpacing(Space::xxs);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(Space::xs);
    m_name->setWordWrap(true);
    nameRow->addWidget(m_name);
    if (pending) {
        auto* pencil = new QLabel;
        pencil->setPixmap(iconOf(TepaliIcon::pencil, 14, inkOf(Tone::muted)).pixmap(14, 14));
        nameRow->addWidget(pencil, 0, Qt::AlignVCenter);
    }
    nameRow->addStretch(1);
    m_column->addLayout(nameRow);
    row->addLayout(m_column, 1);
    row->addWidget(m_amount, 0, Qt::AlignTop);

    if (pending) {
        m_stepper = new QuantityStepper(
            item.quantity(), 0, [this](int quantity) { Q_EMIT quantityChosen(m_item.id(), quantity); },
            false);
        row->addWidget(m_stepper, 0, Qt::AlignVCenter);
    } else if (_voided()) {
        const ToneColors danger = colorsOf(Tone::danger);
        row->addWidget(new TepaliBadge(QStringLiteral("Anulado"), QColor::fromRgba(danger.fill),
                                       QColor::fromRgba(danger.ink)),
                       0, Qt::AlignVCenter);
    }
    _showDetails();
    _showVoidReason();
    _showAmount();
    _showVoidButton();
}

// The status must be the one the view was built with: strike-out, pencil, stepper and badge are
// not revised here. TicketPanel::_lineFor sees to that by making a new view otherwise. m_item is
// replaced before the _show calls because they read it.
void TicketLineView::setItem(const TicketItem& item, bool voidable) {
    if (item == m_item && voidable == m_voidable) {
        return;
    }
    m_item = item;
    m_voidable = voidable;
    m_name->setText(item.name());
    if (m_stepper != nullptr) {
        m_stepper->setValue(item.quantity());
    }
    _showDetails();
    _showVoidReason();
    _showAmount();
    _showVoidButton();
}

// Acts on the release and only inside the row, so sliding off before letting go cancels the tap.
void TicketLineView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT tapped(m_item.id());
    }
}

bool TicketLineView::_voided() const {
    return m_item.status() == ItemStatus::voided;
}

void TicketLineView::_showDetails() {
    const QString details = ticketLineDetails(m_item);
    if (m_details == nullptr) {
        if (details.isEmpty()) {
            return;
        }
        m_details = ticketLineLabel(QString(), TextRole::bodySmall, Tone::muted, _voided(),
                                    QStringLiteral("detalle-linea"));
        m_details->setWordWrap(true);
        // Index 1 is right under the name row; the void reason is added at the end, so it stays
        // below whichever label is made first.
        m_column->insertWidget(1, m_details);
    }
    m_details->setText(details);
    showUnderKey(m_details, QStringLiteral("detalle-linea"), !details.isEmpty());
}

void TicketLineView::_showVoidReason() {
    // A reason found on a line that is not voided is ignored, and a voided line without one shows
    // no label.
    const std::optional<QString> reason = _voided() ? m_item.voidReason() : std::nullopt;
    if (m_voidReason == nullptr) {
        if (!reason) {
            return;
        }
        m_voidReason = label(QString(), TextRole::smallStrong, Tone::danger, QStringLiteral("motivo-linea"));
        m_voidReason->setWordWrap(true);
        m_column->addWidget(m_voidReason);
    }
    m_voidReason->setText(QStringLiteral("Anulado: ") + reason.value_or(QString()));
    showUnderKey(m_voidReason, QStringLiteral("motivo-linea"), reason.has_value());
}

void TicketLineView::_showAmount() {
    // A voided line shows the product, struck out, in place of total(): 2 units at 3.50 stay
    // readable as 7.00.
    const Money amount = _voided() ? m_item.unitTotal() * m_item.quantity() : m_item.total();
    m_amount->setText(amount.format());
}

void TicketLineView::_showVoidButton() {
    const bool offered =
        m_voidable && m_item.status() != ItemStatus::pending && m_item.status() != ItemStatus::voided;
    if (m_voidButton == nullptr) {
        if (!offered) {
            return;
        }
        m_voidButton = panelIconButton(ticketMenuIcon(TicketMenuIcon::block, inkOf(Tone::danger)), QString(),
                                       QStringLiteral("anular-") + m_item.id());
        connect(m_voidButton, &QToolButton::clicked, this, [this] { Q_EMIT voidAsked(m_item.id()); });
        // The constructor installed a TicketLineRow as this widget's layout, so the cast holds;
        // the button lands at the far right, after the amount.
        static_cast<QHBoxLayout*>(layout())->addWidget(m_voidButton, 0, Qt::AlignVCenter);
    }
    const QString tip = QStringLiteral("Anular ") + m_item.name();
    m_voidButton->setToolTip(tip);
    m_voidButton->setAccessibleName(tip);
    showUnderKey(m_voidButton, QStringLiteral("anular-") + m_item.id(), offered);
}

} // namespace tepali
