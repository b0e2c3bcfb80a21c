#include "apps/tepali_pos/settings/items/items_screen.h"

#include <utility>

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include "apps/tepali_pos/data/catalog/pos_catalogue.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/pos_error.h"
#include "apps/tepali_pos/common/format/name_initial.h"
#include "apps/tepali_pos/common/destination_page.h"
#include "apps/tepali_pos/common/flow_layout.h"
#include "apps/tepali_pos/common/pos_failure.h"
#include "apps/tepali_pos/common/pos_message.h"
#include "apps/tepali_pos/settings/parts/settings_parts.h"
#include "apps/tepali_pos/common/network_image.h"
#include "apps/tepali_pos/settings/items/stock_dialog.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/widgets/pos_dot.h"
#include "tepali_ui/widgets/pos_section_card.h"
#include "tepali_ui/widgets/pos_segmented.h"
#include "tepali_ui/widgets/rounded_surface.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_fonts.h"
#include "tepali_ui/widgets/progress_ring.h"
#include "tepali_ui/widgets/tepali_switch.h"

namespace tepali {

namespace {

constexpr int kThumb = 52;

/// A stock-tracked option once, with the modifier that first offers it.
struct OptionEntry {
    QString modifierName;
    ModifierOption option;
};

QLabel* itemLabel(const QString& value, int pixelSize, QFont::Weight weight, QRgb color,
                  const QString& key = {}) {
    return settingsText(value, pixelSize, weight, color, key);
}

/// The product's photo, its initial on grey while it loads or when it fails, paler when it cannot be sold.
QWidget* photoThumb(const Product& product, const QString& address) {
    auto* photo = new NetworkImage(nameInitial(product.name()), 12);
    photo->setFixedSize(kThumb, kThumb);
    photo->setLetterPixelSize(20);
    photo->setLetterWhileLoading(true);
    photo->setGreyed(!product.isSellable());
    photo->setAddress(address);
    return photo;
}

/// The tile of a product: its photo when it has one, else its initial on grey, paler when it cannot
/// be sold.
QWidget* thumb(const Product& product, const std::optional<QString>& photo) {
    if (photo) {
        return photoThumb(product, *photo);
    }
    const bool sellable = product.isSellable();
    auto* tile = new RoundedSurface(QColor::fromRgba(TepaliColors::kSoftFill), 12);
    tile->setFixedSize(kThumb, kThumb);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 0);
    QLabel* letter = itemLabel(nameInitial(product.name()), 20, QFont::ExtraBold,
                               sellable ? TepaliColors::kBrandPurple : 0x991C1A22);
    letter->setAlignment(Qt::AlignCenter);
    column->addWidget(letter);
    return tile;
}

QWidget* counter(const AnyIcon& icon, QRgb tone, qsizetype count, const QString& label, const QString& key) {
    auto* box = new RoundedSurface(Qt::white, 14, QColor::fromRgba(TepaliColors::kHairline));
    box->setObjectName(key);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 10, 16, 10);
    row->setSpacing(10);
    row->addWidget(new AnyIconView(icon, 22, QColor::fromRgba(tone)));
    row->addWidget(itemLabel(QString::number(count), 20, QFont::ExtraBold, TepaliColors::kInk,
                             key + QStringLiteral("-numero")));
    row->addWidget(itemLabel(label, 14, QFont::Normal, TepaliColors::kMuted));
    return box;
}

QWidget* countPill(qsizetype count) {
    auto* pill = new RoundedSurface(QColor::fromRgba(TepaliColors::kSoftFill), -1);
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(10, 2, 10, 2);
    row->addWidget(itemLabel(QString::number(count), 12, QFont::Bold, TepaliColors::kMuted));
    return pill;
}

QWidget* spinner(const QString& key) {
    auto* ring = new ProgressRing(22);
    ring->setObjectName(key);
    return ring;
}

} // namespace

ItemsScreen::ItemsScreen(PosData& model, PosWorker worker, QWidget* parent)
    : QWidget(parent)
    , m_data(model)
    , m_worker(std::move(worker))
    , m_scroll(new QScrollArea)
    , m_page(new QWidget)
    , m_column(new QVBoxLayout)
    , m_search(new QLineEdit)
    , m_filter(new PosSegmented({{false, QStringLiteral("Todos"), QStringLiteral("filtro-todos")},
                                 {true, QStringLiteral("Solo agotados"), QStringLiteral("filtro-agotados")}},
                                false))
    , m_searchRow(new QBoxLayout(QBoxLayout::LeftToRight)) {
    setObjectName(QStringLiteral("pagina-items"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll);
    auto* centring = new QHBoxLayout(m_page);
    centring->setContentsMargins(24, 24, 24, 24);
    auto* content = new QWidget;
    content->setMaximumWidth(kMaxContentWidth);
    content->setLayout(m_column);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
    // Spacers share what the content leaves beyond its widest, so it stays centred.
    centring->addStretch(1);
    centring->addWidget(content, 100, Qt::AlignTop);
    centring->addStretch(1);
    m_scroll->setWidget(m_page);

    m_search->setObjectName(QStringLiteral("buscar-articulo"));
    m_search->setPlaceholderText(QStringLiteral("Buscar producto"));
    addSearchActions(m_search);
    connect(m_search, &QLineEdit::textChanged, this, &ItemsScreen::rebuild);
    m_filter->setObjectName(QStringLiteral("filtro-articulos"));
    m_filter->setSelected(false);
    connect(m_filter, &PosSegmented::changed, this, [this](const QVariant& value) {
        m_onlySoldOut = value.toBool();
        m_filter->setSelected(m_onlySoldOut);
        rebuild();
    });
    m_searchRow->setSpacing(12);
    m_searchRow->addWidget(m_search, 1);
    m_searchRow->addWidget(m_filter);

    m_column->addWidget(itemLabel(QStringLiteral("Artículos"), 26, QFont::ExtraBold, TepaliColors::kInk,
                                  QStringLiteral("titulo-destino")));
    m_column->addLayout(m_searchRow);
    if (!canChange()) {
        auto* notice = new RoundedSurface(QColor::fromRgba(TepaliColors::kSoftFill), 12);
        notice->setObjectName(QStringLiteral("aviso-solo-ver"));
        auto* row = new QHBoxLayout(notice);
        row->setContentsMargins(14, 12, 14, 12);
        row->addWidget(new AnyIconView(DialogIcon::lock, 18, QColor::fromRgba(TepaliColors::kMuted)), 0,
                       Qt::AlignTop);
        row->addWidget(
            itemLabel(QStringLiteral("Tu rol solo puede ver la disponibilidad. La cambia la cajera o el "
                                     "administrador."),
                      14, QFont::Normal, TepaliColors::kMuted, QStringLiteral("aviso-solo-ver-texto")),
            1);
        m_column->addWidget(notice);
    }
    m_column->addStretch(1);
    connect(&m_data, &PosData::backendChanged, this, &ItemsScreen::rebuild);
    connect(&m_data.catalogue(), &PosCatalogue::changed, this, &ItemsScreen::rebuild);
    rebuild();
}

QString ItemsScreen::_plain(const QString& value) {
    static const QString accented = QStringLiteral("áéíóúüñ");
    static const QString plain = QStringLiteral("aeiouun");
    QString folded = value.toLower();
    for (QChar& letter : folded) {
        const qsizetype at = accented.indexOf(letter);
        if (at >= 0) {
            letter = plain.at(at);
        }
    }
    return folded;
}

bool ItemsScreen::canChange() const {
    return m_worker.can(Permission::productsAvailability);
}

void ItemsScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutSearch();
}

void ItemsScreen::layOutSearch() {
    const bool narrow = width() - 48 < kNarrowBelow;
    m_searchRow->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Under the search field the filter takes the whole width.
    m_filter->setSizePolicy(narrow ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ItemsScreen::rebuild() {
    const QList<Product> products = m_data.products();
    const QString query = _plain(m_search->text().trimmed());

    qsizetype soldOut = 0;
    for (const Product& product : products) {
        if (!product.isSellable()) {
            ++soldOut;
        }
    }

    QList<OptionEntry> options;
    QSet<QString> seenOptions;
    for (const Product& product : products) {
        for (const Modifier& modifier : product.modifiers()) {
            for (const ModifierOption& option : modifier.options()) {
                if (!option.trackStock() || seenOptions.contains(option.id())) {
                    continue;
                }
                seenOptions.insert(option.id());
                if (m_onlySoldOut && option.stockQty() >= 1) {
                    continue;
                }
                if (!query.isEmpty() && !_plain(modifier.name() + u' ' + option.name()).contains(query)) {
                    continue;
                }
                options.append({modifier.name(), option});
            }
        }
    }

    if (m_top) {
        m_top->hide();
        m_top->deleteLater();
    }
    auto* top = new QWidget;
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    topColumn->setSpacing(12);
    QString summary = QStringLiteral("Todo disponible hoy");
    if (soldOut == 1) {
        summary = QStringLiteral("1 producto agotado hoy");
    } else if (soldOut > 1) {
        summary = QString::number(soldOut) + QStringLiteral(" productos agotados hoy");
    }
    topColumn->addWidget(
        itemLabel(summary, 15, QFont::DemiBold, TepaliColors::kMuted, QStringLiteral("resumen-articulos")));
    auto* counters = new QWidget;
    auto* flow = new FlowLayout(12, counters);
    flow->addWidget(counter(TepaliIcon::checkCircle, TepaliColors::kSuccess, products.size() - soldOut,
                            QStringLiteral("Disponibles"), QStringLiteral("contador-disponibles")));
    flow->addWidget(counter(DialogIcon::block, TepaliColors::kDanger, soldOut, QStringLiteral("Agotados"),
                            QStringLiteral("contador-agotados")));
    topColumn->addWidget(counters);
    m_top = top;
    m_column->insertWidget(1, top);

    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(16);
    bool anyGroup = false;
    for (const ProductCategory& category : m_data.categories()) {
        QList<QWidget*> rows;
        for (const Product& product : products) {
            if (product.categoryId() != category.id()) {
                continue;
            }
            if (m_onlySoldOut && product.isSellable()) {
                continue;
            }
            if (!query.isEmpty() && !_plain(product.name()).contains(query)) {
                continue;
            }
            rows.append(productRow(product));
        }
        if (rows.isEmpty()) {
            continue;
        }
        anyGroup = true;
        auto* card = new PosSectionCard(rows, category.name(),
                                        new PosDot(TepaliColors::category(category.color()), 10),
                                        countPill(rows.size()));
        card->setObjectName(QStringLiteral("categoria-") + category.id());
        listColumn->addWidget(card);
    }
    if (!options.isEmpty()) {
        QList<QWidget*> rows;
        for (const OptionEntry& entry : options) {
            rows.append(optionRow(entry.modifierName, entry.option));
        }
        auto* card = new PosSectionCard(
            rows, QStringLiteral("Opciones con stock"),
            new AnyIconView(DialogIcon::inventory, 20, QColor::fromRgba(TepaliColors::kBrandPurple)));
        card->setObjectName(QStringLiteral("opciones-con-stock"));
        listColumn->addWidget(card);
    }
    if (!anyGroup && options.isEmpty()) {
        auto* empty = new QWidget;
        auto* emptyColumn = new QVBoxLayout(empty);
        emptyColumn->setContentsMargins(0, 24, 0, 24);
        emptyColumn->addWidget(
            new AnyIconView(DialogIcon::search, 40, QColor::fromRgba(TepaliColors::kMuted)), 0,
            Qt::AlignHCenter);
        QLabel* label =
            itemLabel(m_onlySoldOut && query.isEmpty() ? QStringLiteral("No hay productos agotados hoy")
                                                       : QStringLiteral("No hay productos que coincidan"),
                      15, QFont::DemiBold, TepaliColors::kMuted, QStringLiteral("sin-articulos"));
        label->setAlignment(Qt::AlignCenter);
        emptyColumn->addWidget(label);
        listColumn->addWidget(empty);
    }
    m_list = list;
    m_column->insertWidget(m_column->count() - 1, list);
    layOutSearch();
}

QWidget* ItemsScreen::productRow(const Product& product) {
    const bool sellable = product.isSellable();
    const bool saving = m_saving.contains(product.id());
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("articulo-") + product.id());
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(6);
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    QWidget* tile = thumb(product, m_data.photoUrl(product));
    line->addWidget(tile);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new ElidedLabel(product.name(), 2);
    TepaliTheme::setTextStyle(name, {[] {
                                         QFont font(TepaliFonts::textFamily());
                                         font.setPixelSize(15);
                                         font.setWeight(QFont::Bold);
                                         return font;
                                     }(),
                                     QColor::fromRgba(TepaliColors::kInk)});
    texts->addWidget(name);
    const QString price = product.openPrice() ? QStringLiteral("Precio libre") : product.price().format();
    texts->addWidget(itemLabel(
        price + QStringLiteral(" · ") + (sellable ? QStringLiteral("Disponible") : QStringLiteral("Agotado")),
        13, sellable ? QFont::Normal : QFont::Bold, sellable ? TepaliColors::kMuted : TepaliColors::kDanger,
        QStringLiteral("precio-") + product.id()));
    line->addLayout(texts, 1);
    if (saving) {
        line->addWidget(spinner(QStringLiteral("guardando-") + product.id()));
    } else {
        auto* available = new TepaliSwitch;
        available->setObjectName(QStringLiteral("disponible-") + product.id());
        available->setAccessibleName(product.name());
        available->setChecked(product.available());
        available->setEnabled(canChange());
        connect(available, &TepaliSwitch::clicked, this, [this, product](bool on) { _toggle(product, on); });
        line->addWidget(available);
    }
    column->addLayout(line);
    if (product.trackStock()) {
        QWidget* stock = stockLine(product.id(), product.stockQty(), StockTarget::product, product.name());
        stock->setContentsMargins(kThumb + 12, 0, 0, 0);
        column->addWidget(stock);
    }
    return row;
}

QWidget* ItemsScreen::optionRow(const QString& modifierName, const ModifierOption& option) {
    const QString name = modifierName + QStringLiteral(": ") + option.name();
    const bool soldOut = option.stockQty() < 1;
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("opcion-") + option.id());
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(6);
    column->addWidget(itemLabel(soldOut ? name + QStringLiteral(" · Agotado") : name, 15, QFont::Bold,
                                soldOut ? TepaliColors::kDanger : TepaliColors::kInk,
                                QStringLiteral("nombre-opcion-") + option.id()));
    column->addWidget(stockLine(option.id(), option.stockQty(), StockTarget::option, name));
    return row;
}

QWidget* ItemsScreen::stockLine(const QString& id, qint64 stock, StockTarget target, const QString& name) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(itemLabel(QStringLiteral("Stock: ") + QString::number(stock), 14, QFont::DemiBold,
                             stock <= 0 ? TepaliColors::kDanger : TepaliColors::kInk,
                             QStringLiteral("stock-") + id));
    if (canChange() && !m_saving.contains(id)) {
        QPushButton* change =
            settingsButton(QStringLiteral("Cambiar stock"), QStringLiteral("cambiar-stock-") + id,
                           ButtonVariant::text, DialogIcon::inventory);
        connect(change, &QPushButton::clicked, this,
                [this, target, id, name, stock] { _changeStock(target, id, name, stock); });
        row->addWidget(change);
    }
    row->addStretch(1);
    return line;
}

QCoro::Task<> ItemsScreen::_toggle(Product product, bool available) {
    if (m_saving.contains(product.id())) {
        co_return;
    }
    QPointer<ItemsScreen> alive(this);
    m_saving.insert(product.id());
    rebuild();
    auto saving = failureOf(m_data.catalogue().setProductAvailable(product, available, m_worker));
    const std::optional<QString> failure = co_await std::move(saving);
    if (!alive) {
        co_return;
    }
    if (failure) {
        showPosMessage(this, *failure);
    } else {
        showPosMessage(this, product.name() + (available ? QStringLiteral(" está disponible")
                                                         : QStringLiteral(": agotado por hoy")));
    }
    m_saving.remove(product.id());
    rebuild();
}

QCoro::Task<> ItemsScreen::_changeStock(StockTarget target, QString id, QString name, qint64 stock) {
    if (m_saving.contains(id)) {
        co_return;
    }
    QPointer<ItemsScreen> alive(this);
    auto* dialog = new StockDialog(this, target, id, name, stock);
    auto asking = awaitDialog(dialog);
    const std::optional<StockChange> change = co_await std::move(asking);
    if (!change || !alive) {
        co_return;
    }
    m_saving.insert(id);
    rebuild();
    std::optional<QString> failure;
    qint64 count = 0;
    try {
        auto saving = m_data.catalogue().changeStock(*change, m_worker);
        count = co_await std::move(saving);
    } catch (...) {
        failure = describePosError(std::current_exception());
    }
    if (!alive) {
        co_return;
    }
    showPosMessage(this, failure ? *failure
                                 : QStringLiteral("Stock de ") + name + QStringLiteral(": quedan ") +
                                       QString::number(count));
    m_saving.remove(id);
    rebuild();
}

} // namespace tepali
