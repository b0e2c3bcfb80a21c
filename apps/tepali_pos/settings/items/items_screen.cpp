/*
 * Builds the "Artículos" page and turns a worker's taps into catalogue changes. The search text
 * and the filter go into an `ItemsListModel`, whose rows `ItemsListView` draws; the model's
 * signals come back to refresh the totals and the words for an empty list. A switch or a stock
 * button in the view raises a signal that starts a coroutine here: it marks the row as saving in
 * the model, awaits the catalogue, tells the outcome and lifts the mark. Both coroutines can
 * outlast the page, so they check that it still exists after an await before they touch it again.
 */
#include "apps/tepali_pos/settings/items/items_screen.h"

#include <utility>

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>

#include "apps/tepali_pos/data/catalog/pos_catalogue.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/common/destination_page.h"
#include "apps/tepali_pos/common/flow_layout.h"
#include "apps/tepali_pos/common/pos_failure.h"
#include "apps/tepali_pos/common/pos_message.h"
#include "apps/tepali_pos/settings/parts/settings_parts.h"
#include "apps/tepali_pos/settings/items/items_list_model.h"
#include "apps/tepali_pos/settings/items/items_list_view.h"
#include "apps/tepali_pos/settings/items/stock_dialog.h"
#include "tepali_ui/widgets/pos_segmented.h"
#include "tepali_ui/widgets/rounded_surface.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/page_scroll.h"

namespace tepali {

namespace {

/// A counter's box, its icon in `tone`'s accent; its figure goes into `number`.
QWidget* counter(TepaliIcon icon, Tone tone, const QString& caption, const QString& key, QLabel*& number) {
    auto* box = new RoundedSurface(QColor::fromRgba(TepaliColors::kSurface), Radius::control,
                                   QColor::fromRgba(TepaliColors::kHairline));
    box->setObjectName(key);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(Space::m + Space::xxs, Space::s + Space::xxs, Space::l, Space::s + Space::xxs);
    row->setSpacing(Space::s + Space::xxs);
    row->addWidget(new IconView(icon, 22, QColor::fromRgba(colorsOf(tone).accent)));
    // The figure is named after its box, so "contador-agotados" holds "contador-agotados-numero".
    // It starts blank, and `showTotals` writes the number through the pointer handed back here.
    number = label(QString(), TextRole::figureMedium, Tone::neutral, key + QStringLiteral("-numero"),
                   kSettingsText);
    row->addWidget(number);
    row->addWidget(label(caption, TextRole::bodyMedium, Tone::muted, {}, kSettingsText));
    return box;
}

} // namespace

// Members are initialised in the order the class declares them, and `m_cards` depends on that: it
// takes `*m_items` and calls `canChange()`, which reads `m_worker`. Both must stay declared above
// it.
ItemsScreen::ItemsScreen(PosData& model, PosWorker worker, QWidget* parent)
    : QWidget(parent)
    , m_data(model)
    , m_worker(std::move(worker))
    , m_items(new ItemsListModel(model, this))
    , m_search(new QLineEdit)
    , m_filter(new PosSegmented({{false, QStringLiteral("Todos"), QStringLiteral("filtro-todos")},
                                 {true, QStringLiteral("Solo agotados"), QStringLiteral("filtro-agotados")}},
                                false))
    , m_searchRow(new QBoxLayout(QBoxLayout::LeftToRight))
    , m_summary(label(QString(), TextRole::lineSemi, Tone::muted, QStringLiteral("resumen-articulos"),
                      kSettingsText))
    , m_cards(new ItemsListView(*m_items, canChange()))
    , m_empty(new QWidget)
    , m_emptyText(
          label(QString(), TextRole::lineSemi, Tone::muted, QStringLiteral("sin-articulos"), kSettingsText)) {
    setObjectName(QStringLiteral("pagina-items"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    setPageScroll(scroll);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::xl);
    auto* content = new QWidget;
    content->setMaximumWidth(kMaxContentWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Space::l);
    // Spacers share what the content leaves beyond its widest, so it stays centred.
    centring->addStretch(1);
    // At 100 parts against 1 for each spacer, the content takes nearly all the width until it
    // reaches `kMaxContentWidth`; from there on the spacers grow.
    centring->addWidget(content, 100, Qt::AlignTop);
    centring->addStretch(1);
    scroll->setWidget(page);

    m_search->setObjectName(QStringLiteral("buscar-articulo"));
    m_search->setPlaceholderText(QStringLiteral("Buscar producto"));
    addSearchActions(m_search);
    // `showEmpty` is called here besides the row signals below, because its wording depends on the
    // search text too: a new query can leave the list just as empty and still need other words.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_items->setQuery(text);
        showEmpty();
    });
    m_filter->setObjectName(QStringLiteral("filtro-articulos"));
    m_filter->setSelected(false);
    connect(m_filter, &PosSegmented::changed, this, [this](const QVariant& value) {
        m_items->setOnlySoldOut(value.toBool());
        // The selection is read back from the model, so the control shows the filter that is
        // applied and not merely the segment that was tapped.
        m_filter->setSelected(m_items->onlySoldOut());
        showEmpty();
    });
    m_searchRow->setSpacing(Space::m);
    m_searchRow->addWidget(m_search, 1);
    m_searchRow->addWidget(m_filter);

    column->addWidget(label(QStringLiteral("Artículos"), TextRole::figureXLarge, Tone::neutral,
                            QStringLiteral("titulo-destino"), kSettingsText));
    auto* top = new QWidget;
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    topColumn->setSpacing(Space::m);
    topColumn->addWidget(m_summary);
    auto* counters = new QWidget;
    auto* flow = new FlowLayout(12, counters);
    // `counter` fills `m_availableCount`, and the next call `m_soldOutCount`, by reference. Both
    // are null until then, so these calls must come before the first `showTotals`.
    flow->addWidget(counter(TepaliIcon::checkCircle, Tone::success, QStringLiteral("Disponibles"),
                            QStringLiteral("contador-disponibles"), m_availableCount));
    flow->addWidget(counter(TepaliIcon::block, Tone::danger, QStringLiteral("Agotados"),
                            QStringLiteral("contador-agotados"), m_soldOutCount));
    topColumn->addWidget(counters);
    column->addWidget(top);
    column->addLayout(m_searchRow);
    // The permission is read while the page is built, for this notice as for the view's controls;
    // a page already open does not follow a later change of role.
    if (!canChange()) {
        auto* notice = new RoundedSurface(QColor::fromRgba(TepaliColors::kSoftFill), Radius::m);
        notice->setObjectName(QStringLiteral("aviso-solo-ver"));
        auto* row = new QHBoxLayout(notice);
        row->setContentsMargins(Space::m + Space::xxs, Space::m, Space::m + Space::xxs, Space::m);
        row->addWidget(new IconView(TepaliIcon::lock, 18, QColor::fromRgba(TepaliColors::kMuted)), 0,
                       Qt::AlignTop);
        row->addWidget(
            label(QStringLiteral("Tu rol solo puede ver la disponibilidad. La cambia la cajera o el "
                                 "administrador."),
                  TextRole::bodyMedium, Tone::muted, QStringLiteral("aviso-solo-ver-texto"), kSettingsText),
            1);
        column->addWidget(notice);
    }

    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(Space::l);
    connect(m_cards, &ItemsListView::availabilityChosen, this, [this](const ItemRow& row, bool available) {
        // A row without a product has no availability to store, so its signal is dropped. The
        // product goes to `_toggle` by value, since the coroutine runs on after the row reference
        // of this call may have ended.
        if (row.product) {
            _toggle(*row.product, available);
        }
    });
    connect(m_cards, &ItemsListView::stockChangeAsked, this, [this](const ItemRow& row) {
        // A row that carries no count opens the dialog at 0.
        _changeStock(row.target, row.id, row.name, row.stock.value_or(0));
    });
    listColumn->addWidget(m_cards);
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(0, Space::xl, 0, Space::xl);
    emptyColumn->addWidget(new IconView(TepaliIcon::search, 40, QColor::fromRgba(TepaliColors::kMuted)), 0,
                           Qt::AlignHCenter);
    m_emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyText);
    listColumn->addWidget(m_empty);
    column->addWidget(list);
    column->addStretch(1);

    // The model was made before these connections, so whatever it listed at first was not heard
    // here. The three calls that follow bring the page up to date by hand.
    connect(m_items, &ItemsListModel::totalsChanged, this, &ItemsScreen::showTotals);
    connect(m_items, &QAbstractItemModel::rowsInserted, this, &ItemsScreen::showEmpty);
    connect(m_items, &QAbstractItemModel::rowsRemoved, this, &ItemsScreen::showEmpty);
    connect(m_items, &QAbstractItemModel::modelReset, this, &ItemsScreen::showEmpty);
    showTotals();
    showEmpty();
    layOutSearch();
}

bool ItemsScreen::canChange() const {
    return m_worker.can(Permission::productsAvailability);
}

void ItemsScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutSearch();
}

void ItemsScreen::layOutSearch() {
    // The row turns at a page width of 688: at 687 it compares 639 with 640 and stacks the filter
    // under the search, at 688 it keeps them side by side. It runs on each resize and once from
    // the constructor.
    const bool narrow = width() - 48 < kNarrowBelow;
    m_searchRow->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Under the search field the filter takes the whole width.
    m_filter->setSizePolicy(narrow ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ItemsScreen::showTotals() {
    // The available figure is the product count less the sold-out one, so the two counters add up
    // to the products. With 1 sold out of 8, the page reads "1 producto agotado hoy", 7 and 1.
    const qsizetype soldOut = m_items->soldOutCount();
    QString summary = QStringLiteral("Todo disponible hoy");
    if (soldOut == 1) {
        summary = QStringLiteral("1 producto agotado hoy");
    } else if (soldOut > 1) {
        summary = QString::number(soldOut) + QStringLiteral(" productos agotados hoy");
    }
    m_summary->setText(summary);
    m_availableCount->setText(QString::number(m_items->productCount() - soldOut));
    m_soldOutCount->setText(QString::number(soldOut));
}

void ItemsScreen::showEmpty() {
    const bool empty = m_items->rowCount() == 0;
    // The sold-out wording needs the filter on and a blank search; spaces alone count as blank.
    // With a query typed, the list may be empty because of the query, so the general words are
    // used. The text is set even while the cards hide it.
    m_emptyText->setText(m_items->onlySoldOut() && m_search->text().trimmed().isEmpty()
                             ? QStringLiteral("No hay productos agotados hoy")
                             : QStringLiteral("No hay productos que coincidan"));
    m_cards->setVisible(!empty);
    m_empty->setVisible(empty);
}

// The parameters are copies because the coroutine's frame must own them across the await. A second
// tap on a product still being saved ends at the first check.
QCoro::Task<> ItemsScreen::_toggle(Product product, bool available) {
    if (m_items->isSaving(product.id())) {
        co_return;
    }
    // The pointer is taken before the await, while the page surely exists, and turns null by
    // itself if the page is destroyed in the meantime.
    QPointer<ItemsScreen> alive(this);
    m_items->setSaving(product.id(), true);
    auto saving = failureOf(m_data.catalogue().setProductAvailable(product, available, m_worker));
    const std::optional<QString> failure = co_await std::move(saving);
    if (!alive) {
        co_return;
    }
    // `failure` holds the words to show when the storing failed and is empty when it succeeded, so
    // a failed change comes back as a value and does not leave this coroutine as an exception.
    if (failure) {
        showPosMessage(this, *failure);
    } else {
        showPosMessage(this, product.name() + (available ? QStringLiteral(" está disponible")
                                                         : QStringLiteral(": agotado por hoy")));
    }
    // The mark is lifted after a failure as well as after a success. Left on, it would make the
    // check at the top turn away later changes of this product.
    m_items->setSaving(product.id(), false);
}

QCoro::Task<> ItemsScreen::_changeStock(StockTarget target, QString id, QString name, qint64 stock) {
    if (m_items->isSaving(id)) {
        co_return;
    }
    QPointer<ItemsScreen> alive(this);
    // The page is the dialog's parent, so the dialog goes when the page goes.
    auto* dialog = new StockDialog(this, target, id, name, stock);
    auto asking = awaitDialog(dialog);
    const std::optional<StockChange> change = co_await std::move(asking);
    // No change means that the dialog ended without one to store. `alive` is tested here too,
    // since the page may have closed while the dialog was being answered.
    if (!change || !alive) {
        co_return;
    }
    m_items->setSaving(id, true);
    std::optional<QString> failure;
    qint64 count = 0;
    // Unlike `_toggle`, this needs the value the storing returns, so the exception is caught here
    // and turned into words. `count` then stays 0 and is not shown.
    try {
        auto saving = m_data.catalogue().changeStock(*change, m_worker);
        count = co_await std::move(saving);
    } catch (...) {
        failure = describePosError(std::current_exception());
    }
    if (!alive) {
        co_return;
    }
    // The message uses the count the catalogue answered, not a sum made here: with 5 in stock and
    // -2 added it says "quedan 3".
    showPosMessage(this, failure ? *failure
                                 : QStringLiteral("Stock de ") + name + QStringLiteral(": quedan ") +
                                       QString::number(count));
    m_items->setSaving(id, false);
}

} // namespace tepali
