/*
 * Asks the user for a free table in a card centred over a dimmed layer, and hands the choice back
 * through coroutines. pickTablesFor() turns the open tickets into a busy test and calls
 * pickTable(), which creates the dialog and waits for it to close. The constructor builds a
 * header, a scrolling body of tiles grouped by area, and a footer. A tap on a free tile stores its
 * id and accepts, while the other ways out leave the outcome empty. The card's geometry is
 * computed in layOut(), which runs again when the body's layout changes.
 */
#include "apps/tepali_pos/sale/tables/table_picker_dialog.h"

#include <algorithm>

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "apps/tepali_pos/sale/parts/sheet_parts.h"
#include "apps/tepali_pos/sale/tables/table_areas.h"
#include "apps/tepali_pos/sale/tables/table_tile_frame.h"
#include "apps/tepali_pos/sale/parts/tile_grid.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/page_scroll.h"
#include "tepali_ui/widgets/placed_by_hand.h"
#include "tepali_ui/widgets/layer_role.h"

namespace tepali {

namespace {

// Least distance kept between the card and each edge of the layer.
constexpr int kEdge = 20;
// Largest share of the layer's height that the card may take; beyond it the list scrolls.
constexpr qreal kMostOfHeight = 0.85;
constexpr int kPickerSide = Space::l + Space::xxs;
constexpr int kPickerGap = Space::s + Space::xxs;
constexpr int kMinimumTile = 120;
constexpr int kTableTileHeight = 76;
constexpr qreal kBusyOpacity = 0.55;

// The tile is returned without a parent; body() gives it one by adding it to a layout.
TableTileFrame* pickTile(const PosTable& table, bool busy) {
    auto* tile = new TableTileFrame(busy, false, Space::m);
    tile->setObjectName(QStringLiteral("mesa-") + table.id);
    auto* name = new ElidedLabel(table.name, 1);
    name->setObjectName(QStringLiteral("nombre-mesa"));
    TepaliTheme::setTextStyle(name, {textFont(TextRole::figureXSmall), QColor::fromRgba(TepaliColors::kInk)});
    tile->top()->addWidget(name);
    tile->bottom()->addWidget(
        busy ? dotLabel(Tone::brand, QStringLiteral("Ocupada"), Tone::muted, TextRole::bodyHeavy)
             : dotLabel(Tone::success, QStringLiteral("Libre"), Tone::success, TextRole::bodyHeavy));
    tile->sealContent();
    // The state is spoken as well as drawn, for example "Mesa 1, ocupada", because the dot and the
    // fading are only visual.
    tile->setAccessibleName(table.name + (busy ? QStringLiteral(", ocupada") : QStringLiteral(", libre")));
    // A disabled button does not emit clicked() on a tap, so the handler that body() connects to
    // each tile cannot choose a busy table.
    tile->setEnabled(!busy);
    if (busy) {
        auto* fade = new QGraphicsOpacityEffect(tile);
        fade->setOpacity(kBusyOpacity);
        tile->setGraphicsEffect(fade);
    }
    return tile;
}

} // namespace

QString TablePickerDialog::freeHint(qsizetype free) {
    if (free == 0) {
        return QStringLiteral("No hay mesas libres");
    }
    if (free == 1) {
        return QStringLiteral("Toca la mesa libre");
    }
    return QStringLiteral("Toca una mesa libre · ") + QString::number(free) + QStringLiteral(" libres");
}

TablePickerDialog::TablePickerDialog(QWidget* context, QList<PosTable> tables,
                                     std::function<bool(const QString&)> isBusy, QString title)
    : WindowLayer(context)
    , m_card(new DialogCard(QColor::fromRgba(TepaliColors::kPage)))
    , m_header(new HairlineBand(true))
    , m_content(nullptr)
    , m_footer(new HairlineBand(false)) {
    setObjectName(QStringLiteral("elegir-mesa"));
    m_card->setParent(this);
    setPlacedByHand(m_card);
    // The busy test is used only while the dialog is being built, here for the hint and in body()
    // for the tiles. It is not stored, so a table taken or freed later does not change an open
    // picker.
    const qsizetype free =
        std::count_if(tables.begin(), tables.end(), [&isBusy](const PosTable& t) { return !isBusy(t.id); });

    auto* headerColumn = new QVBoxLayout(m_header);
    headerColumn->setContentsMargins(kPickerSide + Space::xxs, Space::l + Space::xxs,
                                     kPickerSide + Space::xxs, Space::m + Space::xxs);
    headerColumn->setSpacing(Space::xs);
    headerColumn->addWidget(PosDialog::label(title, TepaliTheme::light().text(TextRole::headlineXSmall),
                                             QStringLiteral("titulo-dialogo")));
    // With no tables at all the hint would say that none is free; the body's own message explains
    // the case instead.
    if (!tables.isEmpty()) {
        headerColumn->addWidget(label(freeHint(free), TextRole::bodySemi, Tone::muted,
                                      QStringLiteral("mesas-libres"), {.wrap = true}));
    }

    // The list has the only stretch in the card, so it takes the height that header and footer
    // leave, and it scrolls when layOut() caps the card.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("lista-mesas"));
    setPageScroll(scroll, {.clear = true});
    scroll->setFocusPolicy(Qt::NoFocus);
    m_content = body(tables, isBusy);
    m_content->setAutoFillBackground(false);
    scroll->setWidget(m_content);
    // The content can change its height inside the scroll area after the card has been sized;
    // eventFilter() watches for that and sizes the card again.
    m_content->installEventFilter(this);

    auto* footerRow = new QHBoxLayout(m_footer);
    footerRow->setContentsMargins(kPickerSide, Space::s + Space::xxs, kPickerSide, Space::s + Space::xxs);
    footerRow->addStretch(1);
    auto* cancel = PosDialog::button(QStringLiteral("Cancelar"), QStringLiteral("cancelar-dialogo"),
                                     ButtonVariant::text);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setLayerRole(cancel, LayerRole::wayOut);
    footerRow->addWidget(cancel);

    auto* cardColumn = new QVBoxLayout(m_card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(0);
    cardColumn->addWidget(m_header);
    cardColumn->addWidget(scroll, 1);
    cardColumn->addWidget(m_footer);
}

// Builds the scrolling part: a single message when there are no tables, otherwise a block of tiles
// for each area. The widget comes back without a parent, and the scroll area takes ownership of
// it.
QWidget* TablePickerDialog::body(const QList<PosTable>& tables,
                                 const std::function<bool(const QString&)>& isBusy) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kPickerSide, Space::l, kPickerSide, Space::l + Space::xxs);
    column->setSpacing(0);
    if (tables.isEmpty()) {
        auto* none =
            label(QStringLiteral("Este negocio aún no tiene mesas configuradas."), TextRole::lineStrong,
                  Tone::muted, QStringLiteral("sin-mesas"), {.wrap = true, .alignment = Qt::AlignCenter});
        none->setContentsMargins(0, Space::xl, 0, Space::xl);
        column->addWidget(none);
        return content;
    }
    const QList<TableArea> areas = tablesByArea(tables);
    for (qsizetype i = 0; i < areas.size(); ++i) {
        // A single area needs no heading, so its tiles start at the top. With several, each gets
        // its name, and the later ones a larger gap above.
        if (areas.size() > 1) {
            column->addSpacing(i == 0 ? 0 : Space::l);
            auto* name = new ElidedLabel(areas[i].name, 1);
            name->setObjectName(QStringLiteral("area-") + areas[i].name);
            TepaliTheme::setTextStyle(name,
                                      {textFont(TextRole::lineHeavy), QColor::fromRgba(TepaliColors::kInk)});
            column->addWidget(name);
            column->addSpacing(Space::s);
        }
        auto* tiles = new QWidget;
        auto* rows = new TileRowsLayout(kPickerGap, kMinimumTile, kTableTileHeight, tiles);
        for (const PosTable& table : areas[i].tables) {
            TableTileFrame* tile = pickTile(table, isBusy(table.id));
            // The id is copied into the handler because `table` refers to a local list that is
            // gone when body() returns. The outcome is set before accept(), so it is already there
            // for whoever reads it once the dialog closes.
            connect(tile, &QAbstractButton::clicked, this, [this, id = table.id] {
                m_outcome = id;
                accept();
            });
            rows->addWidget(tile);
        }
        column->addWidget(tiles);
    }
    return content;
}

// Centres the card and limits its size. In a layer of 1024 x 768 it is min(560, 984) = 560 wide,
// at x = 232, and at most min(652, 728) = 652 high. The edge margin sets the height limit only in
// low layers: at 200 high, 85% gives 170 but the margins leave 160. The outer max() keeps a tiny
// layer from giving a negative size.
void TablePickerDialog::layOut() {
    const int width = std::max(0, std::min(kMaxWidth, this->width() - 2 * kEdge));
    // Applies pending layout changes first, so the heights measured below are those of the current
    // content.
    m_content->layout()->activate();
    // Parts whose height depends on their width, such as wrapped text, are measured at the width
    // the card will have; the others give their size hint.
    const auto heightAt = [width](const QWidget* part) {
        return part->hasHeightForWidth() ? part->heightForWidth(width) : part->sizeHint().height();
    };
    const int wanted = heightAt(m_header) + heightAt(m_content) + heightAt(m_footer);
    const int most = std::min(qFloor(this->height() * kMostOfHeight), this->height() - 2 * kEdge);
    const int height = std::max(0, std::min(wanted, most));
    m_card->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

// Only observes: the event goes on to the base class either way. Before the dialog is visible a
// layout request does not trigger a new placement here.
bool TablePickerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::LayoutRequest && isVisible()) {
        layOut();
    }
    return WindowLayer::eventFilter(watched, event);
}

// Presses that a child leaves unhandled travel up to this layer too, so the position is checked
// against the card, and one inside it does not close the dialog.
void TablePickerDialog::mousePressEvent(QMouseEvent* event) {
    if (!m_card->geometry().contains(event->position().toPoint())) {
        reject();
    }
}

void TablePickerDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(TepaliColors::kBarrier));
}

QString tablePickTitle(TablePick purpose) {
    switch (purpose) {
    case TablePick::save:
        return QStringLiteral("¿En qué mesa?");
    case TablePick::move:
        return QStringLiteral("¿A qué mesa se mueve la cuenta?");
    case TablePick::join:
        return QStringLiteral("¿Qué mesa se une a la cuenta?");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new purpose lacks its title.
    return {};
}

QCoro::Task<std::optional<QString>> pickTable(QWidget* context, QList<PosTable> tables,
                                              std::function<bool(const QString&)> isBusy, QString title) {
    auto* dialog = new TablePickerDialog(context, std::move(tables), std::move(isBusy), std::move(title));
    auto answer = awaitDialog(dialog);
    co_return co_await std::move(answer);
}

// `ticketTables` is taken by value because it is read after the wait, when the caller's own list
// may be gone. An open ticket makes its own tables busy too, so joining cannot pick one of them
// twice.
QCoro::Task<std::optional<QStringList>> pickTablesFor(QWidget* context, const PosTickets& tickets,
                                                      QList<PosTable> tables, TablePick purpose,
                                                      QStringList ticketTables) {
    // The tickets are read when the picker opens; the caller's model outlives the dialog it shows.
    const std::function<bool(const QString&)> isBusy = [&tickets](const QString& id) {
        return tickets.openTicketAt(id).has_value();
    };
    const QString title = tablePickTitle(purpose);
    auto asked = pickTable(context, std::move(tables), isBusy, title);
    const std::optional<QString> chosen = co_await std::move(asked);
    // Cancelling answers no list at all, which a caller can tell from a list of tables.
    if (!chosen) {
        co_return std::nullopt;
    }
    // With the ticket on t-1 and t-2 and t-4 chosen, joining answers t-1, t-2, t-4, while moving
    // answers t-4 alone.
    QStringList chosenTables = purpose == TablePick::join ? ticketTables : QStringList();
    chosenTables.append(*chosen);
    co_return chosenTables;
}

} // namespace tepali
