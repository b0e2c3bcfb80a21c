/*
 * Draws the settings menu: a title, the worker's card and one card with a tile per section on
 * offer. The constructor lays out the fixed parts, and setTiles() supplies the tiles and may be
 * called again at each change. It has _offer() rebuild the tile card only when the list of
 * sections differs; otherwise it updates status, selection and chevron in place. Taps leave as
 * signals, and the painted selection moves only when setTiles() is called again.
 */
#include "apps/tepali_pos/settings/settings_menu.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/format/name_initial.h"
#include "apps/tepali_pos/settings/parts/settings_parts.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/widgets/pos_section_card.h"
#include "tepali_ui/widgets/rounded_surface.h"
#include "tepali_ui/widgets/settings_status.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

// A lower bound, not a fixed height: a tile grows when its layout needs more.
constexpr int kTileHeight = 68;

/// Lets the taps on a piece of a tile, and on everything in it, reach the tile.
void letTapsThrough(QWidget* piece) {
    piece->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* child : piece->findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

/// The worker's card, whose "Cambiar trabajador" asks `menu` to switch.
QWidget* workerCard(const PosWorker& worker, SettingsMenu* menu) {
    auto* card = new RoundedSurface(QColor::fromRgba(TepaliColors::kSurface), Radius::l,
                                    QColor::fromRgba(TepaliColors::kHairline));
    card->setObjectName(QStringLiteral("tarjeta-trabajador"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(Space::l, Space::m + Space::xxs, Space::l, Space::m + Space::xxs);
    column->setSpacing(Space::m);
    auto* row = new QHBoxLayout;
    row->setSpacing(Space::m);
    auto* avatar = new RoundedSurface(QColor::fromRgba(TepaliColors::kBrandPurple), Radius::pill);
    avatar->setFixedSize(44, 44);
    auto* initial = new QVBoxLayout(avatar);
    initial->setContentsMargins(0, 0, 0, 0);
    // White on the brand's purple: no tone inks a text white, so it keeps the palette's colour.
    auto* letter = new QLabel(nameInitial(worker.name()));
    letter->setObjectName(QStringLiteral("inicial-trabajador"));
    letter->setTextFormat(Qt::PlainText);
    letter->setWordWrap(true);
    letter->setAlignment(Qt::AlignCenter);
    TepaliTheme::setTextStyle(letter,
                              {textFont(TextRole::figureSmall), QColor::fromRgba(TepaliColors::kSurface)});
    initial->addWidget(letter);
    row->addWidget(avatar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Space::xxs);
    // Elided, so a long name is cut short instead of widening the menu.
    auto* name = new ElidedLabel(worker.name());
    name->setObjectName(QStringLiteral("nombre-trabajador"));
    TepaliTheme::setTextStyle(name,
                              {textFont(TextRole::titleMediumHeavy), QColor::fromRgba(TepaliColors::kInk)});
    texts->addWidget(name);
    texts->addWidget(label(worker.roleName(), TextRole::note, Tone::muted, QStringLiteral("rol-trabajador"),
                           kSettingsText));
    row->addLayout(texts, 1);
    column->addLayout(row);
    QPushButton* swap =
        settingsButton(QStringLiteral("Cambiar trabajador"), QStringLiteral("cambiar-trabajador"),
                       ButtonVariant::outlined, TepaliIcon::swap);
    // Connects signal to signal: a click leaves as the menu's own signal, and whoever listens
    // decides what switching means.
    QObject::connect(swap, &QPushButton::clicked, menu, &SettingsMenu::switchWorkerAsked);
    column->addWidget(swap);
    return card;
}

} // namespace

/// One section of the menu: its icon, title and status; tinted with an accented title when it is the
/// section shown beside the menu.
class SettingsTileButton : public QAbstractButton {
public:
    explicit SettingsTileButton(SettingsSection section)
        : m_section(section) {
        setObjectName(QStringLiteral("seccion-") + codeOf(section));
        setCheckable(true);
        setAccessibleName(titleOf(section));
        setMinimumHeight(kTileHeight);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(Space::m + Space::xxs, Space::s + Space::xxs, Space::m + Space::xxs,
                                Space::s + Space::xxs);
        row->setSpacing(Space::m);
        row->addWidget(iconTile(iconOf(section), QColor::fromRgba(TepaliColors::kBrandPurple),
                                QColor::fromRgba(TepaliColors::kSoftFill), 40));
        m_texts = new QVBoxLayout;
        m_texts->setSpacing(Space::xxs);
        m_title = label(titleOf(section), TextRole::lineStrong, Tone::neutral, {}, kSettingsText);
        m_texts->addWidget(m_title);
        row->addLayout(m_texts, 1);
        m_chevron = new IconView(TepaliIcon::chevronRight, 20, QColor::fromRgba(TepaliColors::kMuted));
        // An explicit hide() outlasts the showing of the parent, so the chevron appears only
        // through setChevron().
        m_chevron->hide();
        row->addWidget(m_chevron);
        // Direct children are enough, as letTapsThrough() goes deeper by itself. The status line
        // does not exist yet and gets its own call in setStatus().
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            letTapsThrough(child);
        }
    }

    // expandedTo() takes the larger value of each side: a layout 50 high gives 68, one 80 high
    // stays at 80, and the 0 leaves the width alone.
    QSize sizeHint() const override { return layout()->sizeHint().expandedTo({0, kTileHeight}); }

    /// Shows `status` under the title.
    void setStatus(const SettingsStatus& status) {
        // setTiles() comes here at every refresh, so an unchanged status must not cost a new
        // widget.
        if (m_statusLabel && m_status.label == status.label && m_status.tone == status.tone) {
            return;
        }
        // The kit's status line is drawn from its state once: a new state takes a new line.
        if (m_statusLabel) {
            // Hidden first, because deleteLater() leaves the old line alive until the event loop
            // runs and it would still be seen beside the new one.
            m_statusLabel->hide();
            m_texts->removeWidget(m_statusLabel);
            m_statusLabel->deleteLater();
        }
        m_statusLabel = new SettingsStatusLabel(status);
        m_statusLabel->setObjectName(QStringLiteral("estado-") + codeOf(m_section));
        m_statusLabel->setAccessibleName(status.label);
        letTapsThrough(m_statusLabel);
        m_texts->addWidget(m_statusLabel);
        // At once, not when the layout gets round to it: the menu is read as it is now.
        m_statusLabel->show();
        m_status = status;
    }

    void setSelected(bool selected) {
        // Done even when `m_selected` stays the same: the button is checkable, so a click flips
        // its checked state by itself and this puts it back in step.
        setChecked(selected);
        if (selected != m_selected) {
            m_selected = selected;
            setTone(m_title, selected ? Tone::brand : Tone::neutral);
            update();
        }
    }

    void setChevron(bool chevron) { m_chevron->setVisible(chevron); }

protected:
    void paintEvent(QPaintEvent*) override {
        // Paints only the background; the child widgets draw the content. A tile neither selected
        // nor hovered leaves the card's own surface visible, and selection wins over hover.
        if (!m_selected && !underMouse()) {
            return;
        }
        QPainter painter(this);
        painter.fillRect(rect(),
                         QColor::fromRgba(m_selected ? TepaliColors::kBrandTint : TepaliColors::kPage));
    }

private:
    SettingsSection m_section;
    // Matches the neutral tone the title is made with, so setSelected(false) on a new tile has
    // nothing to redraw.
    bool m_selected = false;
    QVBoxLayout* m_texts;
    QLabel* m_title;
    QWidget* m_chevron;
    // Null until the first setStatus(); `m_status` counts only from then on.
    QWidget* m_statusLabel = nullptr;
    SettingsStatus m_status;
};

SettingsMenu::SettingsMenu(const PosWorker& worker, QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("menu-configuracion"));
    m_column->setContentsMargins(Space::l + Space::xs, Space::xl, Space::l + Space::xs, Space::xl);
    m_column->setSpacing(Space::m + Space::xxs);
    m_column->addWidget(label(QStringLiteral("Configuración"), TextRole::figureXLarge, Tone::neutral,
                              QStringLiteral("titulo-destino"), kSettingsText));
    // Read once: setTiles() does not touch the worker's card.
    m_column->addWidget(workerCard(worker, this));
    m_column->addWidget(smallBoldText(QStringLiteral("AJUSTES DE ESTE EQUIPO")));
    // Has to stay the last item, because _offer() inserts at count() - 1: with title, worker's
    // card, heading and this stretch, 4 items, the tile card lands at index 3.
    m_column->addStretch(1);
}

SettingsMenu::~SettingsMenu() = default;

void SettingsMenu::setTiles(const QList<SettingsMenuTile>& tiles, std::optional<SettingsSection> shown,
                            bool chevrons) {
    QList<SettingsSection> sections;
    for (const SettingsMenuTile& entry : tiles) {
        sections.append(entry.section);
    }
    // The comparison includes the order. The test for `m_card` matters on a first call with no
    // tiles, when both lists are empty and equal but no card exists yet.
    if (sections != m_sections || !m_card) {
        _offer(sections);
    }
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        // Tiles and entries pair up by index, which holds because _offer() made the tiles in this
        // same order.
        SettingsTileButton* tile = m_tiles.at(i);
        tile->setStatus(tiles.at(i).status);
        // An empty `shown` equals no section, so no tile is selected.
        tile->setSelected(shown == tiles.at(i).section);
        tile->setChevron(chevrons);
    }
}

void SettingsMenu::_offer(const QList<SettingsSection>& sections) {
    // The card draws its dividers between the tiles it is made with: other sections take a new card.
    if (m_card) {
        m_card->hide();
        m_column->removeWidget(m_card);
        m_card->deleteLater();
    }
    // Drops the pointers to the tiles of the old card, so setTiles() cannot reach widgets that are
    // due for deletion.
    m_tiles.clear();
    QList<QWidget*> tileWidgets;
    for (const SettingsSection section : sections) {
        auto* tile = new SettingsTileButton(section);
        // The section is captured by value, since the loop variable ends with its pass while the
        // tile lives on.
        connect(tile, &QAbstractButton::clicked, this, [this, section] { Q_EMIT opened(section); });
        m_tiles.append(tile);
        tileWidgets.append(tile);
    }
    m_card = new PosSectionCard(tileWidgets);
    // Above the stretch that ends the column.
    m_column->insertWidget(m_column->count() - 1, m_card);
    // Remembered for the next setTiles(), which keeps this card as long as the list is equal.
    m_sections = sections;
}

} // namespace tepali
