/*
 * Lets the user tick the dishes of a catalogue tab in a sheet, with a search field over a list
 * grouped by category. The ticked ids live in the picker and not in the check boxes, so they
 * outlast the list, which is built anew at every change of the search text. Ticking updates the
 * ids, the subtitle and which rows can still be ticked; "Listo" closes the sheet with the ids.
 * pickProducts opens the sheet and hands its result to the awaiting caller.
 */
#include "apps/tepali_pos/sale/catalog/product_picker.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

#include "apps/tepali_pos/common/format/search_text.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/sale/parts/discard.h"
#include "apps/tepali_pos/sale/parts/sheet_parts.h"
#include "tepali_core/catalog/catalog_tab.h"
#include "tepali_ui/widgets/check_row.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/widgets/pos_dot.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/gradient_button.h"
#include "tepali_ui/widgets/page_scroll.h"

namespace tepali {

namespace {

// The row and its parts are made without a parent; the list's layout takes them over when the
// caller adds the row. Without a colour, as for "Otros", the title stands alone.
QWidget* heading(const QString& name, std::optional<QColor> dot) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(kSheetSide, Space::m + Space::xxs, kSheetSide, Space::xs);
    layout->setSpacing(Space::s);
    if (dot) {
        layout->addWidget(new PosDot(*dot, 8));
    }
    auto* title = new QLabel(name);
    TepaliTheme::setTextStyle(title, {textFont(TextRole::noteHeavy), QColor::fromRgba(TepaliColors::kMuted)});
    layout->addWidget(title, 1);
    return row;
}

} // namespace

// The limit is tested first, so a full tab shows the maximum instead of its count. The text spells
// out 200 itself and does not read CatalogTab::maxProducts, so the two have to change together.
QString ProductPicker::subtitleFor(qsizetype count) {
    if (count >= CatalogTab::maxProducts) {
        return QStringLiteral("Máximo 200 platos por pestaña");
    }
    if (count == 0) {
        return QStringLiteral("Marca los platos de esta pestaña");
    }
    return count == 1 ? QStringLiteral("1 plato elegido") : QStringLiteral("%1 platos elegidos").arg(count);
}

QString ProductPicker::priceLabel(const Product& product) {
    QString label = product.openPrice() ? QStringLiteral("Precio libre") : product.price().format();
    // The suffix also follows an open price: "Precio libre · Agotado". It only informs, since a
    // dish that cannot be sold can be ticked like the others.
    if (!product.isSellable()) {
        label += QStringLiteral(" · Agotado");
    }
    return label;
}

ProductPicker::ProductPicker(MenuDishes menu, QStringList checked, AdaptiveSheet* sheet)
    : m_menu(std::move(menu))
    , m_sheet(sheet)
    , m_checked(std::move(checked))
    , m_search(new QLineEdit) {
    setObjectName(QStringLiteral("elegir-platos"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Also stores the subtitle's widget in m_subtitle, which setChecked needs to keep the count
    // current.
    column->addWidget(sheetTitle(QStringLiteral("Agregar platos"), subtitleFor(m_checked.size()),
                                 sheet->wide(), &m_subtitle));
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(kSheetSide, Space::xs, kSheetSide, Space::s);
    m_search->setObjectName(QStringLiteral("buscar-plato"));
    m_search->setPlaceholderText(QStringLiteral("Buscar plato"));
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(44);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("lista-elegir-platos"));
    setPageScroll(scroll, {.sideways = true});
    auto* holder = new QWidget;
    m_rows = new QVBoxLayout(holder);
    m_rows->setContentsMargins(0, 0, 0, Space::m);
    m_rows->setSpacing(0);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    auto* done = new QPushButton(QStringLiteral("Listo"));
    done->setObjectName(QStringLiteral("listo-platos"));
    // Inside a dialog, Qt lets Enter press an auto-default button, which would close the sheet
    // while the user is typing a search.
    done->setAutoDefault(false);
    done->setMinimumHeight(52);
    TepaliGradientButton::styleFrom(QSize(0, 52)).applyTo(done);
    // Reads m_checked at the click, so the result holds every tick up to then, also those of
    // dishes the search is hiding.
    connect(done, &QPushButton::clicked, this, [this] { m_sheet->pop(QVariant(m_checked)); });
    auto* foot = new QVBoxLayout;
    foot->setContentsMargins(kSheetSide, Space::s + Space::xxs, kSheetSide, Space::m + Space::xxs);
    foot->addWidget(done);
    column->addLayout(foot);
    connect(m_search, &QLineEdit::textChanged, this, &ProductPicker::rebuild);
    // The first list is built by hand, as the search text has not changed yet. It has to come
    // after m_rows is set, because rebuild inserts the list there.
    rebuild();
    setMinimumHeight(520);
}

// Removing the id before adding it keeps it in the list at most once and puts the latest tick
// last: with a, b, c ticked, unticking a and ticking it again gives b, c, a.
void ProductPicker::setChecked(const QString& id, bool on) {
    m_checked.removeAll(id);
    if (on) {
        m_checked.append(id);
    }
    // The cast is unchecked and relies on sheetTitle having stored a QLabel.
    static_cast<QLabel*>(m_subtitle)->setText(subtitleFor(m_checked.size()));
    // Reaching or leaving the limit enables or disables the unticked rows.
    const bool full = m_checked.size() >= CatalogTab::maxProducts;
    for (QCheckBox* box : m_list->findChildren<QCheckBox*>()) {
        // Ticked boxes stay enabled at the limit, or the user could not get below it again.
        box->setEnabled(!full || box->isChecked());
    }
}

// Replaces the whole list with the dishes that match the search. Ticks are restored from
// m_checked, so a dish that was filtered out comes back ticked.
void ProductPicker::rebuild() {
    discardLater(m_list);
    m_list = new QWidget;
    auto* list = new QVBoxLayout(m_list);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    // The query and the names go through the same conversion, so they are compared in the same
    // form. A search of spaces only is trimmed to nothing and matches every dish.
    const QString query = plainSearchText(m_search->text().trimmed());
    const QList<Product>& products = m_menu.products;
    QList<Product> matching;
    for (const Product& product : products) {
        if (query.isEmpty() || plainSearchText(product.name()).contains(query)) {
            matching.append(product);
        }
    }
    // Holds for the rows built in this pass; later ticks change the rows through setChecked.
    const bool full = m_checked.size() >= CatalogTab::maxProducts;
    const auto addRow = [this, list, full](const Product& product) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(kSheetSide, Space::xxs, kSheetSide, Space::xxs);
        // The whole row, the dish's name beside its box, takes the tap.
        auto* box = new CheckRow;
        box->setObjectName(QStringLiteral("elegir-") + product.id());
        box->setAccessibleName(product.name());
        const bool on = m_checked.contains(product.id());
        // Set before toggled is connected. Otherwise restoring a tick would call the picker's
        // setChecked and move that id to the end of m_checked.
        box->setChecked(on);
        box->setEnabled(!full || on);
        connect(box, &QCheckBox::toggled, this,
                [this, id = product.id()](bool checked) { setChecked(id, checked); });
        layout->addWidget(box);
        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(0, Space::xs, 0, Space::xs);
        texts->setSpacing(0);
        auto* name = new ElidedLabel(product.name(), 2);
        TepaliTheme::setTextStyle(name,
                                  {textFont(TextRole::lineStrong), QColor::fromRgba(TepaliColors::kInk)});
        texts->addWidget(name);
        texts->addWidget(label(priceLabel(product), TextRole::noteSemi, Tone::muted));
        box->content()->addLayout(texts, 1);
        list->addWidget(row);
    };
    // Ids already shown under a category. What is left afterwards has a category the menu does not
    // list and goes under "Otros", so no matching dish is lost.
    QSet<QString> placed;
    for (const ProductCategory& category : m_menu.categories) {
        bool headed = false;
        for (const Product& product : matching) {
            if (product.categoryId() != category.id()) {
                continue;
            }
            // The heading waits for the first matching dish, so a category without matches leaves
            // no empty title.
            if (!headed) {
                list->addWidget(heading(category.name(), TepaliColors::category(category.color())));
                headed = true;
            }
            addRow(product);
            placed.insert(product.id());
        }
    }
    bool othersHeaded = false;
    for (const Product& product : matching) {
        if (placed.contains(product.id())) {
            continue;
        }
        if (!othersHeaded) {
            list->addWidget(heading(QStringLiteral("Otros"), std::nullopt));
            othersHeaded = true;
        }
        addRow(product);
    }
    if (matching.isEmpty()) {
        // With no query an empty result means that the menu itself has no dishes; with one, only
        // that nothing matched.
        QLabel* none = label(query.isEmpty() ? QStringLiteral("Aún no hay platos en la carta")
                                             : QStringLiteral("No hay platos que coincidan"),
                             TextRole::lineStrong, Tone::muted, QStringLiteral("sin-platos"),
                             {.alignment = Qt::AlignCenter});
        none->setContentsMargins(kSheetSide, Space::xxl, kSheetSide, Space::xxl);
        list->addWidget(none);
    }
    m_rows->insertWidget(0, m_list);
    // True on the first pass only: the stretch added here stays in the layout, so later passes
    // count at least two items. It takes the spare height below a short list, and inserting at 0
    // keeps the list above it.
    if (m_rows->count() == 1) {
        m_rows->addStretch(1);
    }
}

QCoro::Task<std::optional<QStringList>> pickProducts(QWidget* context, MenuDishes menu, QStringList checked) {
    AdaptiveSheetOptions options;
    options.maxWidth = 560;
    options.sheetColor = QColor::fromRgba(TepaliColors::kSurface);
    // The menu is captured by reference to the coroutine's own parameter, which lives until the
    // co_return below has its result. Returning without awaiting the sheet would leave the
    // reference dangling.
    std::function<QWidget*(AdaptiveSheet*)> builder = [&menu, checked](AdaptiveSheet* sheet) {
        return new ProductPicker(menu, checked, sheet);
    };
    auto task = showAdaptiveSheet<QStringList>(context, builder, options);
    co_return co_await std::move(task);
}

} // namespace tepali
