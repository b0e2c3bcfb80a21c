/*
 * Draws the head of the sale catalogue and shares its width between two halves: greeting, day and
 * cash state on the left; drawer button, tables button and mode choice on the right. The header's
 * setters store a new value and go through _remeasure, which drops cached sizes, tells the parent
 * layout and places the halves again; a resize goes straight to _place. heightForWidth and _place
 * both rest on stackedAt and the same height helpers, so the height asked for is the height used.
 * Taps leave as signals, and the mode shown is read from the ticket editor rather than stored
 * here.
 */
#include "apps/tepali_pos/sale/catalog/catalog_header.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/common/flow_layout.h"
#include "apps/tepali_pos/sale/parts/height_for_width.h"
#include "tepali_core/base/enum_table.h"
#include "tepali_ui/widgets/pos_segmented.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/widgets/placed_by_hand.h"

namespace tepali {

namespace {

constexpr int kRunGap = Space::m;
constexpr int kItemGap = Space::s;
constexpr int kDayGap = Space::s + Space::xxs;
/// The room left and right inside the tables button, and the same on a short window.
constexpr int kTablesSide = Space::m + Space::xxs;
constexpr int kCompactTablesSide = Space::s;

/// The width of `row`'s shown items on one line, `gap` apart.
int rowWidth(const QLayout& row, int gap) {
    int width = 0;
    // Counts shown items only, so a hidden one adds neither its width nor a gap: items 50, 30
    // (hidden) and 40 wide with a gap of 8 give 50 + 8 + 40 = 98.
    int shown = 0;
    for (int i = 0; i < row.count(); ++i) {
        const QLayoutItem* item = row.itemAt(i);
        // isHidden, not !isVisible: children of a parent that is not on screen yet still have to
        // be measured.
        if (item->widget() != nullptr && item->widget()->isHidden()) {
            continue;
        }
        width += (shown++ > 0 ? gap : 0) + item->sizeHint().width();
    }
    return width;
}

} // namespace

CashPill::CashPill(bool open, QWidget* parent)
    : QWidget(parent)
    , m_open(open)
    , m_text(open ? QStringLiteral("Caja abierta") : QStringLiteral("Caja cerrada")) {
    setObjectName(QStringLiteral("estado-caja"));
    setAccessibleName(m_text);
    setFont(textFont(TextRole::pillLabel));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CashPill::setOpen(bool open) {
    m_open = open;
    m_text = open ? QStringLiteral("Caja abierta") : QStringLiteral("Caja cerrada");
    setAccessibleName(m_text);
    // The two texts differ in width and the size policy is fixed, so the layout has to ask for
    // sizeHint again; a repaint alone would leave the old width.
    updateGeometry();
    update();
}

QSize CashPill::sizeHint() const {
    // Margin 10, dot 8, gap 6, text, margin 10: a text 80 wide gives 114. paintEvent draws the
    // text from x = 24, the sum of the first three, so both places must change together.
    return {10 + 8 + 6 + QFontMetrics(font()).horizontalAdvance(m_text) + 10, 24};
}

void CashPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const ToneColors colors = colorsOf(m_open ? Tone::success : Tone::warning);
    painter.setBrush(QColor::fromRgba(colors.fill));
    // A radius of half the height makes the ends full half circles.
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.setBrush(QColor::fromRgba(colors.accent));
    painter.drawEllipse(QRectF(10, (height() - 8) / 2.0, 8, 8));
    painter.setPen(QColor::fromRgba(colors.ink));
    painter.drawText(QRect(24, 0, width() - 24, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

QString TablesButton::tooltipFor(int occupied) {
    // Zero and negative counts share the plain form, just as paintEvent draws no counter for them.
    if (occupied <= 0) {
        return QStringLiteral("Mesas");
    }
    if (occupied == 1) {
        return QStringLiteral("Mesas: 1 ocupada");
    }
    return QStringLiteral("Mesas: %1 ocupadas").arg(occupied);
}

TablesButton::TablesButton(int occupied, QWidget* parent)
    : QPushButton(parent)
    , m_occupied(occupied) {
    setObjectName(QStringLiteral("boton-mesas"));
    setText(QStringLiteral("Mesas"));
    setToolTip(tooltipFor(occupied));
    setAccessibleName(tooltipFor(occupied));
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setFont(textFont(TextRole::bodyHeavy));
    setMinimumHeight(48);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TablesButton::setOccupied(int occupied) {
    m_occupied = occupied;
    setToolTip(tooltipFor(occupied));
    setAccessibleName(tooltipFor(occupied));
    // In the wide form a count of three figures or more can outgrow the reserved room, so the
    // layout must measure again and not merely repaint.
    updateGeometry();
    update();
}

void TablesButton::setCompact(bool compact) {
    if (compact != m_compact) {
        m_compact = compact;
        updateGeometry();
        update();
    }
}

int TablesButton::side() const {
    return m_compact ? kCompactTablesSide : kTablesSide;
}

QSize TablesButton::sizeHint() const {
    // The counter's room, up to two figures, is kept from the start: the first table taken does not
    // widen the button and push the service mode beside it. On a short header the counter sits on
    // the icon instead, so that the button and the service mode share one row.
    const QFontMetrics metrics(font());
    // With figures 9 wide, a count of 5 takes max(24, 21, 30) + 8 = 38, and so does 42; a count of
    // 100 takes max(24, 39, 30) + 8 = 47.
    const int counter = m_compact ? 0
                                  : std::max({24, metrics.horizontalAdvance(QString::number(m_occupied)) + 12,
                                              metrics.horizontalAdvance(QStringLiteral("00")) + 12}) +
                                        8;
    return {side() + 20 + 8 + metrics.horizontalAdvance(text()) + counter + side(), 48};
}

void TablesButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(TepaliColors::kHairline), 1));
    painter.setBrush(isDown() ? QColor::fromRgba(TepaliColors::kBrandTint)
                              : QColor::fromRgba(TepaliColors::kSurface));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::control, Radius::control);
    const QColor ink = QColor::fromRgba(TepaliColors::kBrandPurple);
    paintIcon(painter, TepaliIcon::sideTable, QRectF(side(), (height() - 20) / 2.0, 20, 20), ink);
    painter.setFont(font());
    painter.setPen(ink);
    // Side room, icon 20 and gap 8, the same terms as in sizeHint; a change in one must be made in
    // the other or the text and counter leave their place.
    const int textLeft = side() + 20 + 8;
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    painter.drawText(QRect(textLeft, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (m_occupied > 0) {
        const QString count = QString::number(m_occupied);
        if (m_compact) {
            // Set before the count is measured below, because painter.fontMetrics() follows the
            // painter's current font.
            painter.setFont(textFont(TextRole::smallStrong));
        }
        const int w = std::max(m_compact ? 16 : 24, painter.fontMetrics().horizontalAdvance(count) + 12);
        // The compact pill starts 12 into the icon and 8 above its top: at a height of 48 the icon
        // spans 14 to 34 and the pill 6 to 22, over the icon's upper right corner. It grows to the
        // right with the count, over the gap before the text.
        const QRectF pill = m_compact ? QRectF(side() + 12, (height() - 20) / 2.0 - 8, w, 16)
                                      : QRectF(textLeft + textWidth + 8, (height() - 24) / 2.0, w, 24);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        painter.setPen(QColor::fromRgba(TepaliColors::kSurface));
        painter.drawText(pill, Qt::AlignCenter, count);
    }
}

// Reads the mode through `ticket` each time it is needed, starting in this constructor, so the
// editor must not be null and must outlive the selector.
ModeSelector::ModeSelector(const TicketEditor* ticket, QWidget* parent)
    : QWidget(parent)
    , m_ticket(ticket) {
    setObjectName(QStringLiteral("modalidad"));
    QList<PosSegment> segments;
    for (const ServiceMode mode : {ServiceMode::dineIn, ServiceMode::takeAway}) {
        // Each segment carries its mode as an int; the handler of `changed` casts the same int
        // back to ServiceMode.
        segments.append({QVariant::fromValue(static_cast<int>(mode)), labelOf(mode),
                         QStringLiteral("modalidad-") + nameOf(mode)});
    }
    m_segments = new PosSegmented(segments, static_cast<int>(shownMode()), false, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_segments);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_segments, &PosSegmented::changed, this, [this](const QVariant& value) {
        const auto mode = static_cast<ServiceMode>(value.toInt());
        if (mode != shownMode()) {
            Q_EMIT modeChosen(mode);
        }
        // The ticket has the last word: if no receiver of modeChosen changed its mode, the
        // selection goes back to the mode the ticket still has.
        follow();
    });
    connect(ticket, &TicketEditor::ticketChanged, this, &ModeSelector::follow);
}

ServiceMode ModeSelector::shownMode() const {
    const std::optional<Ticket>& ticket = m_ticket->ticket();
    return ticket ? ticket->mode() : ServiceMode::dineIn;
}

void ModeSelector::follow() {
    m_segments->setSelected(static_cast<int>(shownMode()));
}

CatalogHeader::CatalogHeader(const PosWorker& worker, const TicketEditor* ticket, QWidget* parent)
    : QWidget(parent) {
    // It places each of its children itself.
    setLaysOutChildren(this);
    setObjectName(QStringLiteral("cabecera-venta"));
    m_left = new QWidget(this);
    auto* left = new QVBoxLayout(m_left);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(Space::xs);
    auto* greeting = new QLabel(QStringLiteral("Hola, ") + worker.name());
    greeting->setObjectName(QStringLiteral("saludo"));
    // The worker's name is data, so any markup characters in it are shown as typed instead of
    // being read as rich text.
    greeting->setTextFormat(Qt::PlainText);
    TepaliTheme::setTextStyle(greeting, TepaliTheme::light().text(TextRole::headlineXSmall));
    left->addWidget(greeting);
    m_greeting = greeting;
    m_dayRow = new QWidget;
    auto* dayRow = new FlowLayout(kDayGap, m_dayRow);
    dayRow->setContentsMargins(0, 0, 0, 0);
    m_day = label({}, TextRole::noteSemi, Tone::muted, QStringLiteral("fecha-venta"));
    m_pill = new CashPill(false);
    // The wrapping row puts its items at the top of their line: the day stands as high as the pill
    // to meet it in the middle.
    m_day->setMinimumHeight(m_pill->sizeHint().height());
    dayRow->addWidget(m_day);
    dayRow->addWidget(m_pill);
    left->addWidget(m_dayRow);

    m_right = new QWidget(this);
    // A wrapping row: beside a 360-pixel ticket the catalogue of a 600-pixel window is too narrow
    // for the tables button and the mode choice on one line.
    auto* right = new FlowLayout(kItemGap, m_right);
    right->setContentsMargins(0, 0, 0, 0);
    m_drawerSlot = new QWidget;
    auto* drawer = new QHBoxLayout(m_drawerSlot);
    drawer->setContentsMargins(0, 0, 0, 0);
    // Hidden until a button arrives, so that rowWidth counts neither the empty slot nor the gap
    // after it.
    m_drawerSlot->hide();
    right->addWidget(m_drawerSlot);
    m_tables = new TablesButton(0);
    connect(m_tables, &QPushButton::clicked, this, &CatalogHeader::tablesAsked);
    right->addWidget(m_tables);
    auto* mode = new ModeSelector(ticket);
    connect(mode, &ModeSelector::modeChosen, this, &CatalogHeader::modeChosen);
    right->addWidget(mode);
    // Lets the parent layout ask heightForWidth, since the height depends on whether the halves
    // stack and how their rows wrap.
    setSizePolicy(heightForWidthPolicy());
}

void CatalogHeader::setDay(const QString& day) {
    // The same value again costs no new layout; the other setters with a guard do likewise.
    if (day != m_day->text()) {
        m_day->setText(day);
        _remeasure();
    }
}

void CatalogHeader::setCashOpen(bool open) {
    if (open != m_pill->isOpen()) {
        m_pill->setOpen(open);
        _remeasure();
    }
}

void CatalogHeader::setOccupiedTables(int occupied) {
    if (occupied != m_tables->occupied()) {
        m_tables->setOccupied(occupied);
        _remeasure();
    }
}

void CatalogHeader::setDrawerButton(QWidget* button) {
    // Adding the button to the slot's layout makes the slot its parent. A null button only hides
    // the slot: a widget added earlier stays in that layout until the caller takes it out.
    if (button != nullptr) {
        m_drawerSlot->layout()->addWidget(button);
    }
    m_drawerSlot->setVisible(button != nullptr);
    _remeasure();
}

void CatalogHeader::setCompact(bool compact) {
    if (compact == m_compact) {
        return;
    }
    m_compact = compact;
    m_tables->setCompact(compact);
    m_left->layout()->setSpacing(compact ? Space::xxs : Space::xs);
    _remeasure();
}

void CatalogHeader::setGreetingShown(bool shown) {
    if (shown == m_greetingShown) {
        return;
    }
    m_greetingShown = shown;
    m_left->setVisible(shown);
    _remeasure();
}

int CatalogHeader::runGap() const {
    return m_compact ? Space::s : kRunGap;
}

void CatalogHeader::_remeasure() {
    // All three layouts forget their cached sizes before _place reads them; the day row is nested
    // in the left half, so both of those are needed.
    m_dayRow->layout()->invalidate();
    m_left->layout()->invalidate();
    m_right->layout()->invalidate();
    updateGeometry();
    // Placed at once because a changed piece may leave the header's own size as it was, and then
    // no resizeEvent would come to do it.
    _place();
}

int CatalogHeader::leftRowWidth() const {
    // The greeting and the day row stand one above the other, so the wider of them decides.
    return std::max(m_greeting->sizeHint().width(), rowWidth(*m_dayRow->layout(), kDayGap));
}

int CatalogHeader::rightRowWidth() const {
    return rowWidth(*m_right->layout(), kItemGap);
}

int CatalogHeader::leftHeightAt(int width) const {
    const int height = m_left->heightForWidth(width);
    // QWidget::heightForWidth answers -1 when the layout's height does not depend on its width;
    // the preferred height stands in then.
    return height > 0 ? height : m_left->sizeHint().height();
}

int CatalogHeader::rightHeightAt(int width) const {
    return m_right->layout()->heightForWidth(width);
}

bool CatalogHeader::stackedAt(int width) const {
    // Without the greeting the right half stands alone, from the top.
    if (!m_greetingShown) {
        return true;
    }
    // With halves of 200 and 300 and a gap of 12 the row needs 512: at a width of 512 they still
    // stand side by side, at 511 they stack.
    return leftRowWidth() + runGap() + rightRowWidth() > width;
}

// Must mirror _place: if the two differ, the parent reserves a height that the halves do not fill
// or that cuts them off.
int CatalogHeader::heightForWidth(int width) const {
    if (stackedAt(width)) {
        return (m_greetingShown ? leftHeightAt(width) + runGap() : 0) + rightHeightAt(width);
    }
    const int rowWidth = rightRowWidth();
    // The right half keeps its one-line width and the left takes what remains: at 700 with a right
    // half of 300 and a gap of 12, the left is measured at 388.
    return std::max(leftHeightAt(width - rowWidth - runGap()), rightHeightAt(rowWidth));
}

QSize CatalogHeader::sizeHint() const {
    const int width = leftRowWidth() + runGap() + rightRowWidth();
    return {width, heightForWidth(width)};
}

void CatalogHeader::resizeEvent(QResizeEvent*) {
    _place();
}

void CatalogHeader::_place() {
    if (stackedAt(width())) {
        const int leftHeight = m_greetingShown ? leftHeightAt(width()) : 0;
        m_left->setGeometry(0, 0, width(), leftHeight);
        m_right->setGeometry(0, m_greetingShown ? leftHeight + runGap() : 0, width(), rightHeightAt(width()));
    } else {
        const int rowWidth = rightRowWidth();
        const int leftWidth = width() - rowWidth - runGap();
        const int leftHeight = leftHeightAt(leftWidth);
        const int rightHeight = rightHeightAt(rowWidth);
        // The taller half sets the line and the other is centred on it: heights 52 and 48 put the
        // left at y = 0 and the right at y = 2. The header's own height is not used, so spare
        // height stays below both.
        const int height = std::max(leftHeight, rightHeight);
        m_left->setGeometry(0, (height - leftHeight) / 2, leftWidth, leftHeight);
        m_right->setGeometry(width() - rowWidth, (height - rightHeight) / 2, rowWidth, rightHeight);
    }
}

} // namespace tepali
