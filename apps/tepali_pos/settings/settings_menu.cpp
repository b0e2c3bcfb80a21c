#include "apps/tepali_pos/settings/settings_menu.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/format/name_initial.h"
#include "apps/tepali_pos/common/checkout_parts.h"
#include "apps/tepali_pos/settings/parts/settings_parts.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/widgets/pos_section_card.h"
#include "tepali_ui/widgets/rounded_surface.h"
#include "tepali_ui/widgets/settings_status.h"
#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {

namespace {

constexpr int kTileHeight = 68;

/// One section of the menu: its icon, title and status; tinted with an accented title when it is the
/// section shown beside the menu.
class MenuTile : public QAbstractButton {
public:
    MenuTile(SettingsSection section, const SettingsStatus& status, bool selected, bool chevron)
        : m_selected(selected) {
        setObjectName(QStringLiteral("seccion-") + codeOf(section));
        setCheckable(true);
        setChecked(selected);
        setAccessibleName(titleOf(section));
        setMinimumHeight(kTileHeight);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(12);
        row->addWidget(iconTile(iconOf(section), QColor::fromRgba(TepaliColors::kBrandPurple),
                                QColor::fromRgba(TepaliColors::kSoftFill), 40));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(settingsText(titleOf(section), 15, QFont::Bold,
                                      selected ? TepaliColors::kBrandPurple : TepaliColors::kInk));
        auto* statusLabel = new SettingsStatusLabel(status);
        statusLabel->setObjectName(QStringLiteral("estado-") + codeOf(section));
        statusLabel->setAccessibleName(status.label);
        texts->addWidget(statusLabel);
        row->addLayout(texts, 1);
        if (chevron) {
            row->addWidget(
                new AnyIconView(DialogIcon::chevronRight, 20, QColor::fromRgba(TepaliColors::kMuted)));
        }
        for (QWidget* child : findChildren<QWidget*>()) {
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }

    QSize sizeHint() const override { return layout()->sizeHint().expandedTo({0, kTileHeight}); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_selected && !underMouse()) {
            return;
        }
        QPainter painter(this);
        painter.fillRect(rect(),
                         QColor::fromRgba(m_selected ? TepaliColors::kBrandTint : TepaliColors::kPage));
    }

private:
    bool m_selected;
};

/// The worker's card, whose "Cambiar trabajador" asks `menu` to switch.
QWidget* workerCard(const PosWorker& worker, SettingsMenu* menu) {
    auto* card = new RoundedSurface(Qt::white, 16, QColor::fromRgba(TepaliColors::kHairline));
    card->setObjectName(QStringLiteral("tarjeta-trabajador"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* avatar = new RoundedSurface(QColor::fromRgba(TepaliColors::kBrandPurple), -1);
    avatar->setFixedSize(44, 44);
    auto* initial = new QVBoxLayout(avatar);
    initial->setContentsMargins(0, 0, 0, 0);
    QLabel* letter = settingsText(nameInitial(worker.name()), 18, QFont::ExtraBold, 0xFFFFFFFF,
                                  QStringLiteral("inicial-trabajador"));
    letter->setAlignment(Qt::AlignCenter);
    initial->addWidget(letter);
    row->addWidget(avatar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new ElidedLabel(worker.name());
    name->setObjectName(QStringLiteral("nombre-trabajador"));
    TepaliTheme::setTextStyle(name,
                              {checkoutFont(16, QFont::ExtraBold), QColor::fromRgba(TepaliColors::kInk)});
    texts->addWidget(name);
    texts->addWidget(settingsText(worker.roleName(), 13, QFont::Normal, TepaliColors::kMuted,
                                  QStringLiteral("rol-trabajador")));
    row->addLayout(texts, 1);
    column->addLayout(row);
    QPushButton* swap =
        settingsButton(QStringLiteral("Cambiar trabajador"), QStringLiteral("cambiar-trabajador"),
                       ButtonVariant::outlined, DialogIcon::swap);
    QObject::connect(swap, &QPushButton::clicked, menu, &SettingsMenu::switchWorkerAsked);
    column->addWidget(swap);
    return card;
}

} // namespace

SettingsMenu::SettingsMenu(const PosWorker& worker, const QList<SettingsMenuTile>& tiles,
                           std::optional<SettingsSection> shown, bool chevrons, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("menu-configuracion"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 24, 20, 24);
    column->setSpacing(14);
    column->addWidget(settingsText(QStringLiteral("Configuración"), 26, QFont::ExtraBold, TepaliColors::kInk,
                                   QStringLiteral("titulo-destino")));
    column->addWidget(workerCard(worker, this));
    column->addWidget(
        settingsText(QStringLiteral("AJUSTES DE ESTE EQUIPO"), 12, QFont::Bold, TepaliColors::kMuted));
    QList<QWidget*> tileWidgets;
    for (const SettingsMenuTile& entry : tiles) {
        const SettingsSection section = entry.section;
        auto* tile = new MenuTile(section, entry.status, shown == section, chevrons);
        connect(tile, &QAbstractButton::clicked, this, [this, section] { Q_EMIT opened(section); });
        tileWidgets.append(tile);
    }
    column->addWidget(new PosSectionCard(tileWidgets));
    column->addStretch(1);
}

} // namespace tepali
