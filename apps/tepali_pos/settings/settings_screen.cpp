/*
 * Lays the settings out as a row of menu, hairline and detail pane, and keeps that row in step
 * with the model. Construction, a tile tap, the way back, a PosData change and a resize across a
 * breakpoint lead to rebuild(), which derives the visible section from m_selected, the sections on
 * offer and the width. It replaces the detail page only when the section or the layout changes,
 * and otherwise refreshes the header alone. m_shown, m_shownNarrow and m_menuWidth hold the last
 * result for those comparisons. The kitchen address is asked in a coroutine that may outlive the
 * screen.
 */
#include "apps/tepali_pos/settings/settings_screen.h"

#include <utility>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/settings/device_section.h"
#include "apps/tepali_pos/settings/kitchen_address_dialog.h"
#include "apps/tepali_pos/settings/kitchen_section.h"
#include "apps/tepali_pos/settings/section_header.h"
#include "apps/tepali_pos/settings/section_status.h"
#include "apps/tepali_pos/settings/settings_menu.h"
#include "apps/tepali_pos/settings/sync_section.h"
#include "apps/tepali_pos/common/pos_failure.h"
#include "apps/tepali_pos/common/pos_message.h"
#include "apps/tepali_pos/settings/printers/printers_section.h"
#include "apps/tepali_pos/settings/parts/settings_parts.h"
#include "tepali_ui/widgets/rounded_surface.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/page_scroll.h"
#include "tepali_ui/widgets/layer_role.h"

namespace tepali {

namespace {

// Caps the content, not the pane: a 1280 window leaves 1280 - 320 - 1 = 959 pixels beside the
// menu, margins included.
constexpr int kDetailMaxWidth = 760;

// The scroll area takes ownership of `content`; it has no parent itself until the caller puts it
// in a layout.
QScrollArea* scrollOf(QWidget* content) {
    auto* scroll = new QScrollArea;
    setPageScroll(scroll);
    scroll->setWidget(content);
    return scroll;
}

/// Lets a widget go once the event that led here has returned: a tile may be inside its own click.
void dropLater(QPointer<QWidget>& widget) {
    if (widget) {
        // Hidden at once, so the layout gives its room to the replacement before the deferred
        // deletion runs.
        widget->hide();
        widget->deleteLater();
    }
    widget = nullptr;
}

} // namespace

// `model` is kept by reference and must outlive the screen. `onSwitchWorker` must hold a callable,
// since it is called without a check, while `onUnlinked` may be empty.
SettingsScreen::SettingsScreen(PosData& model, PosWorker worker, std::function<void()> onSwitchWorker,
                               std::function<void()> onUnlinked, QWidget* parent)
    : QWidget(parent)
    , m_data(model)
    , m_worker(std::move(worker))
    , m_onSwitchWorker(std::move(onSwitchWorker))
    , m_onUnlinked(std::move(onUnlinked))
    , m_row(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("pagina-settings"));
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_menu = new SettingsMenu(m_worker);
    connect(m_menu, &SettingsMenu::switchWorkerAsked, this, [this] {
        // Going back to the PIN screen may take this screen away while the step runs.
        const std::function<void()> switchWorker = m_onSwitchWorker;
        // The local copy keeps the callable alive even if the call destroys this screen and
        // m_onSwitchWorker with it, so nothing of `this` may be used after it.
        switchWorker();
    });
    connect(m_menu, &SettingsMenu::opened, this, &SettingsScreen::_open);
    m_menuScroll = scrollOf(m_menu);
    m_row->addWidget(m_menuScroll);
    m_divider = new QWidget;
    m_divider->setFixedWidth(1);
    m_divider->setAutoFillBackground(true);
    QPalette hairline = m_divider->palette();
    hairline.setColor(QPalette::Window, QColor::fromRgba(TepaliColors::kHairline));
    m_divider->setPalette(hairline);
    m_row->addWidget(m_divider);
    connect(&m_data, &PosData::changed, this, &SettingsScreen::rebuild);
    // The first pass always runs on Qt's initial width, which is below kWideFrom; the first real
    // resizeEvent corrects the layout if it differs.
    rebuild();
}

// Filters m_selected without clearing it, so a section that leaves the menu and comes back is open
// again. sectionsFor() is asked at each call, never cached.
std::optional<SettingsSection> SettingsScreen::selected() const {
    if (m_selected && sectionsFor(m_data).contains(*m_selected)) {
        return m_selected;
    }
    return std::nullopt;
}

bool SettingsScreen::narrow() const {
    return width() < kWideFrom;
}

// Rebuilds only when a breakpoint is crossed: 679 gives menu width 0, 680 gives 280 and 960 gives
// 320, while going from 700 to 900 changes nothing. The widths must match those computed in
// rebuild().
void SettingsScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int menuWidth = narrow() ? 0 : width() >= kWideMenuFrom ? 320 : 280;
    if (narrow() != m_shownNarrow || menuWidth != m_menuWidth) {
        rebuild();
    }
}

void SettingsScreen::keyPressEvent(QKeyEvent* event) {
    const bool back = event->key() == Qt::Key_Back || event->key() == Qt::Key_Escape;
    // The key is consumed only when there is a section to leave; otherwise it goes on to QWidget,
    // so an outer widget can handle it.
    if (back && isVisible() && narrow() && selected()) {
        _backToMenu();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsScreen::_open(SettingsSection section) {
    m_selected = section;
    rebuild();
}

void SettingsScreen::_backToMenu() {
    m_selected.reset();
    rebuild();
}

void SettingsScreen::rebuild() {
    const QList<SettingsSection> sections = sectionsFor(m_data);
    const std::optional<SettingsSection> effective = selected();
    const bool isNarrow = narrow();
    const int menuWidth = isNarrow ? 0 : width() >= kWideMenuFrom ? 320 : 280;
    // A wide window falls back to the device section without writing m_selected. Narrowing it
    // again therefore returns to the menu unless the user opened a section.
    const std::optional<SettingsSection> shown =
        isNarrow ? effective : std::optional<SettingsSection>(effective.value_or(SettingsSection::device));

    QList<SettingsMenuTile> tiles;
    for (const SettingsSection section : sections) {
        tiles.append({section, statusOf(section, m_data)});
    }
    m_menu->setTiles(tiles, isNarrow ? std::nullopt : shown, isNarrow);
    if (isNarrow) {
        // setFixedWidth() in the wide layout sets both limits, so both have to be released here
        // for the menu to fill a narrow window.
        m_menuScroll->setMinimumWidth(0);
        m_menuScroll->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        m_menuScroll->setFixedWidth(menuWidth);
    }
    m_row->setStretchFactor(m_menuScroll, isNarrow ? 1 : 0);
    m_menuScroll->setVisible(!isNarrow || !shown);
    m_divider->setVisible(!isNarrow);

    // A model change with the same section and layout keeps the page, and with it the scroll
    // position and whatever the section's widgets hold. With the narrow menu alone m_detail is
    // null, so this branch runs each time and builds nothing.
    if (shown != m_shown || isNarrow != m_shownNarrow || !m_detail) {
        QPointer<QWidget> old(m_detail.data());
        dropLater(old);
        m_detail = nullptr;
        // The old header lives on until the deferred deletion, so the pointer is cleared by hand
        // and not left to QPointer.
        m_header = nullptr;
        if (shown) {
            m_detail = detailPage(*shown, isNarrow);
            m_detail->setObjectName(QStringLiteral("detalle-configuracion"));
            m_row->addWidget(m_detail, 1);
        }
    } else if (shown) {
        fillHeader(*shown);
    }
    // Recorded last, because the comparisons above and in resizeEvent() need the values of the
    // previous pass.
    m_shown = shown;
    m_shownNarrow = isNarrow;
    m_menuWidth = menuWidth;
}

QWidget* SettingsScreen::detailPage(SettingsSection section, bool isNarrow) {
    QScrollArea* scroll = scrollOf(detail(section));
    if (!isNarrow) {
        return scroll;
    }
    // The way back stays above the section however far it scrolls.
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPushButton* back =
        settingsButton(QStringLiteral("Configuración"), QStringLiteral("volver-configuracion"),
                       ButtonVariant::text, TepaliIcon::arrowBack);
    // The click deletes the page that holds this very button, which works because rebuild() defers
    // the deletion through dropLater().
    connect(back, &QPushButton::clicked, this, [this] { _backToMenu(); });
    setLayerRole(back, LayerRole::wayOut);
    auto* backRow = new QHBoxLayout;
    backRow->setContentsMargins(Space::xl, Space::s, Space::xl, 0);
    backRow->addWidget(back, 0, Qt::AlignLeft);
    column->addLayout(backRow);
    column->addWidget(scroll, 1);
    return page;
}

// Builds a new page on each call and points m_header at its header, so the previous page must
// already be on its way out.
QWidget* SettingsScreen::detail(SettingsSection section) {
    auto* page = new QWidget;
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::xl);
    auto* content = new QWidget;
    content->setMaximumWidth(kDetailMaxWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Space::l + Space::xxs);
    outer->addWidget(content, 1, Qt::AlignTop);
    // What the content leaves beyond its widest stays on the right.
    outer->addStretch(0);
    // The device section carries no status in its header, and fillHeader() skips it for the same
    // reason.
    m_header = new SectionHeader(section, section == SettingsSection::device
                                              ? std::nullopt
                                              : std::optional<SettingsStatus>(statusOf(section, m_data)));
    column->addWidget(m_header);
    // There is no default case: a new SettingsSection value needs its own case here, or its page
    // shows only the header.
    switch (section) {
    case SettingsSection::device:
        column->addWidget(deviceSection(m_data.business(), m_data.tickets(), m_data.unlinking(),
                                        m_data.signIn(), m_worker, m_onUnlinked));
        break;
    case SettingsSection::sync:
        column->addWidget(new SyncSection(m_data.business(), m_data.inbox(), m_worker));
        break;
    case SettingsSection::kitchen:
        column->addWidget(kitchenSection());
        break;
    case SettingsSection::printers:
        column->addWidget(
            new PrintersSection(m_data.business(), m_data.printers(), m_data.kitchen(), m_worker));
        break;
    }
    column->addStretch(1);
    return page;
}

void SettingsScreen::fillHeader(SettingsSection section) {
    if (m_header && section != SettingsSection::device) {
        m_header->setStatus(statusOf(section, m_data));
    }
}

KitchenSection* SettingsScreen::kitchenSection() {
    auto* section = new KitchenSection(m_data.kitchen(), m_data.categories(), m_worker);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs to its end
    // without an owner.
    connect(section, &KitchenSection::writeAddressAsked, this, [this] { _askKitchenAddress(); });
    // The link's state and the categories are what the back end answers.
    connect(&m_data.business(), &PosBusiness::changed, section,
            [this, section] { section->setCategories(m_data.categories()); });
    return section;
}

// Asks for the address, hands it to the kitchen and reports the outcome. The screen can be
// destroyed during either wait, so `alive` is checked after each co_await before `this` or the
// model is used.
QCoro::Task<> SettingsScreen::_askKitchenAddress() {
    QPointer<SettingsScreen> alive(this);
    PosData& model = m_data;
    auto* dialog =
        new KitchenAddressDialog(this, model.kitchen().kitchenConnection().manualAddress.value_or(QString()));
    auto asking = awaitDialog(dialog);
    const std::optional<QString> typed = co_await std::move(asking);
    // An empty optional means the dialog gave no address; an empty text is a valid answer and goes
    // on.
    if (!typed || !alive) {
        co_return;
    }
    const QString text = *typed;
    auto setting = failureOf(model.kitchen().setKitchenAddress(text));
    const std::optional<QString> failure = co_await std::move(setting);
    if (!alive) {
        co_return;
    }
    if (failure) {
        // A failure goes first, so neither search message appears for an address that was refused.
        // Blank text such as two spaces trims to empty and is reported as a search on the wifi.
        showPosMessage(this, *failure);
    } else if (text.trimmed().isEmpty()) {
        showPosMessage(this, QStringLiteral("Se buscará Velkora en el wifi"));
    } else {
        showPosMessage(this, QStringLiteral("Buscando Velkora en ") + text);
    }
}

} // namespace tepali
