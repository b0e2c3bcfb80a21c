/*
 * Builds the sheet in which one catalogue tab is renamed, has its dishes added, removed or dragged
 * into another order, or is deleted. The editor works on its own list, m_products; a change to
 * that list is followed by rebuildRows(), which brings the row widgets, the count and the hint
 * into line with it. Saving or confirming a deletion stores a TabEdit in m_outcome and then pops
 * the sheet, and showTabEditor() hands that outcome to its awaiting caller. Adding dishes and
 * asking about deletion are coroutines, so they check that the editor still exists and is visible
 * before they touch it again.
 */
#include "apps/tepali_pos/sale/catalog/tab_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/catalog/pos_catalogue.h"
#include "apps/tepali_pos/data/catalog/pos_catalogue.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/sale/parts/await_sheet.h"
#include "apps/tepali_pos/sale/catalog/catalog_tabs.h"
#include "apps/tepali_pos/common/button_row.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "apps/tepali_pos/sale/parts/discard.h"
#include "apps/tepali_pos/sale/catalog/product_picker.h"
#include "apps/tepali_pos/sale/parts/sheet_parts.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/widgets/page_scroll.h"
#include "tepali_ui/widgets/kept_room.h"

namespace tepali {

namespace {

constexpr int kRowHeight = 56;
constexpr int kRowGap = Space::s;

/// The "≡" handle of a row: pressing it drags the row; letting go reports where it was dropped.
class DragHandle : public QWidget {
public:
    // Keeps a plain pointer to the row it moves, so the handle must not outlive that row; as a
    // child widget inside the row it does not. onDrop receives the vertical distance in pixels,
    // negative for upwards.
    DragHandle(QWidget* row, std::function<void(int dy)> onDrop)
        : m_row(row)
        , m_onDrop(std::move(onDrop)) {
        setFixedSize(48, kRowHeight);
        setCursor(Qt::OpenHandCursor);
        setAccessibleName(QStringLiteral("Arrastrar para cambiar el orden"));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Global coordinates are needed because the handle travels with the row: a position local
        // to the handle would shift under the pointer while dragging. The row's y at the press is
        // kept as the base for the moves that follow.
        m_pressY = event->globalPosition().y();
        m_rowTop = m_row->y();
        // Lifts the row above its siblings, which would otherwise be painted over it as it passes
        // them.
        m_row->raise();
        setCursor(Qt::ClosedHandCursor);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Tests whether a press is recorded, not its value, so a press at coordinate 0 counts too.
        // With the row at y 100 and a press at 500, a pointer at 530 puts the row at 130. The
        // layout is not told about this; rebuildRows() puts the row back under its control after
        // the drop.
        if (m_pressY) {
            m_row->move(m_row->x(), m_rowTop + static_cast<int>(event->globalPosition().y() - *m_pressY));
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!m_pressY) {
            return;
        }
        const int dy = static_cast<int>(event->globalPosition().y() - *m_pressY);
        // The drag is ended before the callback runs, since the callback rearranges the list this
        // handle sits in.
        m_pressY.reset();
        setCursor(Qt::OpenHandCursor);
        m_onDrop(dy);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(TepaliColors::kMuted), 2, Qt::SolidLine, Qt::RoundCap));
        const int cx = width() / 2;
        const int cy = height() / 2;
        // With the fixed size of 48 by 56 the centre is (24, 28), which gives strokes from x 16 to
        // 32 at y 23, 28 and 33.
        for (int dy : {-5, 0, 5}) {
            painter.drawLine(cx - 8, cy + dy, cx + 8, cy + dy);
        }
    }

private:
    QWidget* m_row;
    std::function<void(int)> m_onDrop;
    std::optional<qreal> m_pressY;
    int m_rowTop = 0;
};

/// One dish of the editor's list: a white card with the handle, the name over the price label and
/// the remove button.
class TabProductRow : public QWidget {
public:
    // Both callbacks are supplied by the editor; the row itself knows neither its index nor the
    // list. The object names end in the product id, so the widgets of different dishes can be told
    // apart.
    TabProductRow(const Product& product, std::function<void(int dy)> onDrop,
                  std::function<void()> onRemove) {
        setObjectName(QStringLiteral("fila-pestana-") + product.id());
        setFixedHeight(kRowHeight);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, Space::xs + Space::xxs, 0);
        row->setSpacing(Space::xs);
        auto* handle = new DragHandle(this, std::move(onDrop));
        handle->setObjectName(QStringLiteral("mover-") + product.id());
        row->addWidget(handle);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* name = new ElidedLabel(product.name(), 1);
        TepaliTheme::setTextStyle(name,
                                  {textFont(TextRole::lineStrong), QColor::fromRgba(TepaliColors::kInk)});
        texts->addWidget(name);
        auto* price = new ElidedLabel(ProductPicker::priceLabel(product), 1);
        price->setObjectName(QStringLiteral("precio-pestana-") + product.id());
        TepaliTheme::setTextStyle(price,
                                  {textFont(TextRole::smallPrint), QColor::fromRgba(TepaliColors::kMuted)});
        texts->addWidget(price);
        row->addLayout(texts, 1);
        auto* remove = new QToolButton;
        remove->setObjectName(QStringLiteral("quitar-") + product.id());
        remove->setToolTip(QStringLiteral("Quitar de la pestaña"));
        remove->setAccessibleName(QStringLiteral("Quitar de la pestaña"));
        remove->setIcon(iconOf(TepaliIcon::close, 18, QColor::fromRgba(TepaliColors::kMuted)));
        remove->setAutoRaise(true);
        remove->setFixedSize(kTouchTarget, kTouchTarget);
        // The callback is moved into the connection, which lives as long as the button does.
        QObject::connect(remove, &QToolButton::clicked, remove,
                         [onRemove = std::move(onRemove)] { onRemove(); });
        row->addWidget(remove);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(TepaliColors::kHairline), 1));
        painter.setBrush(QColor::fromRgba(TepaliColors::kSurface));
        // The half pixel inset centres the 1 pixel pen inside the widget; on the bare rectangle
        // half of the outline would fall outside and be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::m, Radius::m);
    }
};

/// Asks before a tab is deleted.
class DeleteTabDialog : public PosDialog {
public:
    // The outcome is filled in solely by the confirm button and is then true. Closing the dialog
    // in another way leaves it empty, so callers test whether there is a value and need not look
    // for false.
    DeleteTabDialog(QWidget* context, const QString& name)
        : PosDialog(context, {.maxWidth = 420, .closesOnBarrier = true}) {
        const TepaliTheme theme = TepaliTheme::light();
        column()->addWidget(label(QStringLiteral("¿Eliminar la pestaña «") + name + QStringLiteral("»?"),
                                  theme.text(TextRole::headlineSmall), QStringLiteral("titulo-dialogo")));
        column()->addSpacing(Space::s);
        column()->addWidget(
            label(QStringLiteral("Los platos siguen en la carta: solo se quita esta pestaña de este equipo."),
                  mutedText(TextRole::bodyMedium)));
        column()->addSpacing(Space::l + Space::xs);
        QPushButton* confirm = button(QStringLiteral("Eliminar"),
                                      QStringLiteral("confirmar-eliminar-pestana"), ButtonVariant::filled);
        setTone(confirm, Tone::danger);
        connect(confirm, &QPushButton::clicked, this, [this] {
            // Set before accept(), so that the answer is in place by the time the dialog reports
            // that it has closed.
            m_outcome = true;
            accept();
        });
        column()->addWidget(new ButtonRow({cancelButton(), confirm}));
    }

    const std::optional<bool>& outcome() const { return m_outcome; }

private:
    std::optional<bool> m_outcome;
};

} // namespace

// The sheet must not be null: it is asked for its width here and popped later. The dishes are
// resolved from m_tab and m_menu, not from the parameters, which have already been moved from at
// that point.
TabEditor::TabEditor(const PosCatalogue& catalogue, MenuDishes menu, CatalogTab tab, AdaptiveSheet* sheet)
    : m_catalogue(catalogue)
    , m_menu(std::move(menu))
    , m_tab(std::move(tab))
    , m_sheet(sheet)
    , m_products(m_tab.productsFrom(m_menu.products))
    , m_name(new QLineEdit)
    , m_error(new QLabel)
    , m_count(new QLabel)
    , m_hint(new QLabel) {
    setObjectName(QStringLiteral("editar-pestana-hoja"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(sheetTitle(QStringLiteral("Editar pestaña"), std::nullopt, sheet->wide()));

    // The scroll area takes the spare height between the title and the action buttons, so a long
    // list of dishes scrolls while those two stay in view.
    auto* scroll = new QScrollArea;
    setPageScroll(scroll, {.sideways = true});
    auto* body = new QWidget;
    auto* inner = new QVBoxLayout(body);
    inner->setContentsMargins(kSheetSide, Space::xs, kSheetSide, Space::l);
    inner->setSpacing(Space::xs + Space::xxs);
    QLabel* nameLabel = label(QStringLiteral("Nombre"), TextRole::bodyStrong);
    nameLabel->setBuddy(m_name);
    inner->addWidget(nameLabel);
    m_name->setObjectName(QStringLiteral("nombre-pestana"));
    m_name->setMaxLength(CatalogTab::maxNameLength);
    m_name->setText(m_tab.name());
    m_name->setMinimumHeight(44);
    inner->addWidget(m_name);
    m_error->setObjectName(QStringLiteral("error-pestana"));
    m_error->setWordWrap(true);
    TepaliTheme::setTextStyle(m_error,
                              {textFont(TextRole::noteStrong), QColor::fromRgba(TepaliColors::kDanger)});
    // Room kept for the refusal: the dishes' buttons below it stay where they were.
    keepLineRoom(m_error);
    m_error->hide();
    inner->addWidget(m_error);
    inner->addSpacing(Space::s + Space::xxs);
    m_count->setObjectName(QStringLiteral("cuenta-platos-pestana"));
    TepaliTheme::setTextStyle(m_count, {textFont(TextRole::lineHeavy), QColor::fromRgba(TepaliColors::kInk)});
    inner->addWidget(m_count);
    m_hint->setWordWrap(true);
    TepaliTheme::setTextStyle(m_hint, {textFont(TextRole::noteSemi), QColor::fromRgba(TepaliColors::kMuted)});
    inner->addWidget(m_hint);
    inner->addSpacing(Space::xs + Space::xxs);
    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("platos-pestana"));
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    // The same gap goes into the step that turns a drag distance into a number of places in
    // rebuildRows(); the two have to agree.
    m_rows->setSpacing(kRowGap);
    inner->addWidget(m_list);
    auto* add = new QPushButton(QStringLiteral("Agregar platos"));
    add->setObjectName(QStringLiteral("agregar-platos"));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter in the name
    // field could then click it. With this off, Enter reaches save() through returnPressed.
    add->setAutoDefault(false);
    add->setMinimumHeight(48);
    setButtonVariant(add, ButtonVariant::outlined);
    inner->addWidget(add, 0, Qt::AlignLeft);
    inner->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto* remove = new QPushButton(QStringLiteral("Eliminar pestaña"));
    remove->setObjectName(QStringLiteral("eliminar-pestana"));
    remove->setAutoDefault(false);
    setButtonVariant(remove, ButtonVariant::text);
    setTone(remove, Tone::danger);
    auto* save = new QPushButton(QStringLiteral("Guardar"));
    save->setObjectName(QStringLiteral("guardar-pestana"));
    save->setAutoDefault(false);
    save->setMinimumHeight(48);
    setButtonVariant(save, ButtonVariant::filled);
    column->addWidget(sheetActions({remove, save}));

    // Any edit withdraws the refusal shown by save(); the name is judged again at the next
    // attempt, not while typing.
    connect(m_name, &QLineEdit::textChanged, this, [this] {
        m_error->hide();
        setFieldError(m_name, false);
    });
    connect(m_name, &QLineEdit::returnPressed, this, &TabEditor::save);
    connect(save, &QPushButton::clicked, this, &TabEditor::save);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on to its end
    // without being held.
    connect(add, &QPushButton::clicked, this, [this] { addPlates(); });
    connect(remove, &QPushButton::clicked, this, [this] { askDelete(); });
    rebuildRows();
    setMinimumHeight(480);
}

// Also called when a row is dropped onto its own place. The rebuild matters even then, because it
// returns the dragged widget to its slot.
void TabEditor::moveProduct(int from, int to) {
    m_products = CatalogTab::reordered(m_products, from, to);
    rebuildRows();
}

// Rows are keyed by product id, so a dish is expected once in m_products. Must be called after
// every change to that list.
void TabEditor::rebuildRows() {
    const qsizetype count = m_products.size();
    m_count->setText(count == 0   ? QStringLiteral("Sin platos")
                     : count == 1 ? QStringLiteral("1 plato")
                                  : QStringLiteral("%1 platos").arg(count));
    m_hint->setText(count < 2
                        ? QStringLiteral("Agrega los platos que quieras.")
                        : QStringLiteral("Arrastra ≡ para cambiar el orden. ✕ lo quita de la pestaña."));
    // The rows of the dishes that stay are kept, so that a drag or a removal moves only what changed.
    QHash<QString, QWidget*> kept;
    for (const Product& product : std::as_const(m_products)) {
        // QHash::value() gives a null pointer for an id without a row, which marks a dish that is
        // new to the list.
        if (QWidget* row = m_rowOf.value(product.id())) {
            kept.insert(product.id(), row);
        }
    }
    for (auto it = m_rowOf.cbegin(); it != m_rowOf.cend(); ++it) {
        if (!kept.contains(it.key())) {
            // The removal callback arrives here from a click on a button inside the very row being
            // dropped, so deleting the row on the spot would destroy the sender during its own
            // signal.
            discardLater(it.value());
        }
    }
    m_rowOf = kept;
    const int step = kRowHeight + kRowGap;
    for (int i = 0; i < count; ++i) {
        const QString id = m_products[i].id();
        QWidget* row = m_rowOf.value(id);
        if (row == nullptr) {
            row = new TabProductRow(
                m_products[i],
                [this, id, step](int dy) {
                    // The index is looked up at the time of the drop. A row is kept across
                    // reorders, so an index captured when it was created would go stale, while the
                    // id stays right.
                    const int from = static_cast<int>(indexOfProduct(id));
                    // Rounds to the nearest place: a drop 0.4 steps down stays put, 0.6 steps
                    // moves one place and 1.5 steps moves two. From index 1, three steps up gives
                    // -2, which is raised to 0 below.
                    const int to = from + static_cast<int>(std::lround(static_cast<double>(dy) / step));
                    moveProduct(from, std::max(0, to));
                },
                [this, id] {
                    m_products.removeIf([&id](const Product& p) { return p.id() == id; });
                    rebuildRows();
                });
            m_rowOf.insert(id, row);
        } else {
            // Put back in its place, also the row a drag left where it was dropped.
            m_rows->removeWidget(row);
        }
        // The rows before i are already placed at 0 to i - 1, so inserting at i builds up the
        // order of m_products from the top.
        m_rows->insertWidget(i, row);
    }
}

qsizetype TabEditor::indexOfProduct(const QString& id) const {
    for (qsizetype i = 0; i < m_products.size(); ++i) {
        if (m_products[i].id() == id) {
            return i;
        }
    }
    return -1;
}

// A refused name leaves the sheet open with the message shown and m_outcome untouched. Otherwise
// the ids are collected in the order of m_products, which is how dragging reaches the saved tab.
void TabEditor::save() {
    if (const auto problem = CatalogTab::nameProblem(m_name->text(), m_catalogue.catalogTabs(), m_tab.id())) {
        m_error->setText(*problem);
        m_error->show();
        setFieldError(m_name, true);
        return;
    }
    QStringList ids;
    for (const Product& product : std::as_const(m_products)) {
        ids.append(product.id());
    }
    // Stored before pop(), since showTabEditor() reads the result from the editor once the sheet
    // is done.
    m_outcome = TabEdit{m_tab.copyWith(ids, CatalogTab::cleanName(m_name->text()))};
    m_sheet->pop(QVariant(true));
}

// The picker starts from the current working list, including unsaved removals and reorders. The
// result replaces m_products while m_tab stays as it was, so nothing is final until save(), and a
// name being typed is not disturbed.
QCoro::Task<> TabEditor::addPlates() {
    QPointer<TabEditor> alive(this);
    QStringList ids;
    for (const Product& product : std::as_const(m_products)) {
        ids.append(product.id());
    }
    auto pick = pickProducts(this, m_menu, ids);
    const std::optional<QStringList> picked = co_await std::move(pick);
    // The order of the tests matters: isVisible() uses this, which is valid only if the pointer is
    // still set. An editor can also still exist after its sheet was closed, and then the picked
    // dishes are ignored.
    if (!alive || !picked || !isVisible()) {
        co_return;
    }
    const CatalogTab working = withPickedOrder(m_tab, *picked);
    m_products = working.productsFrom(m_menu.products);
    rebuildRows();
}

// The question shows the name the tab was opened with, not an unsaved one in the field.
QCoro::Task<> TabEditor::askDelete() {
    QPointer<TabEditor> alive(this);
    auto ask = awaitDialog(new DeleteTabDialog(this, m_tab.name()));
    const std::optional<bool> confirmed = co_await std::move(ask);
    if (!alive || !confirmed || !isVisible()) {
        co_return;
    }
    // A TabEdit without a tab stands for deletion, whereas save() puts the changed tab in it.
    m_outcome = TabEdit{std::nullopt};
    m_sheet->pop(QVariant(true));
}

// Yields an empty optional if the sheet closes without saving or deleting, a TabEdit holding a tab
// after saving, and a TabEdit holding nothing after a confirmed deletion; callers must tell the
// last from the first.
QCoro::Task<std::optional<TabEdit>> showTabEditor(QWidget* context, const PosCatalogue& catalogue,
                                                  MenuDishes menu, CatalogTab tab) {
    AdaptiveSheetOptions options;
    options.maxWidth = 560;
    options.sheetColor = QColor::fromRgba(TepaliColors::kSurface);
    // menu is a by-value parameter and lives in the coroutine frame, so the reference to it holds
    // across the wait. catalogue is the caller's object and has to stay alive while the sheet is
    // in use.
    std::function<TabEditor*(AdaptiveSheet*)> make = [&catalogue, &menu, tab](AdaptiveSheet* host) {
        return new TabEditor(catalogue, menu, tab, host);
    };
    std::function<std::optional<TabEdit>(const TabEditor&)> outcome = [](const TabEditor& editor) {
        return editor.outcome();
    };
    auto shown = awaitSheet(context, make, outcome, options);
    co_return co_await std::move(shown);
}

} // namespace tepali
