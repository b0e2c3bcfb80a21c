/*
 * Builds screens that show a destination's label centred between two stretches. The settings
 * screen adds a button to the column its base class laid out, so it depends on that column's
 * order: stretch, title, stretch.
 */
#include "apps/tepali_pos/app/destination_screens.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

DestinationPlaceholder::DestinationPlaceholder(TepaliDestination destination, QWidget* parent)
    : QWidget(parent) {
    // Drops the first four characters of the key, so "nav-receipts" gives "pagina-receipts".
    setObjectName(QStringLiteral("pagina-") + navKey(destination).mid(4));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addStretch(1);
    auto* title = new QLabel(label(destination));
    title->setObjectName(QStringLiteral("titulo-destino"));
    title->setAlignment(Qt::AlignCenter);
    TepaliTheme::setTextStyle(title, TepaliTheme::light().text(TextRole::headlineMedium));
    column->addWidget(title);
    column->addStretch(1);
}

ItemsScreen::ItemsScreen(PosData&, PosWorker, QWidget* parent)
    : DestinationPlaceholder(TepaliDestination::items, parent) {}

SettingsScreen::SettingsScreen(PosData&, PosWorker, std::function<void()> onSwitchWorker,
                               std::function<void()>, QWidget* parent)
    : DestinationPlaceholder(TepaliDestination::settings, parent) {
    auto* switchWorker = new QPushButton(QStringLiteral("Cambiar trabajador"));
    switchWorker->setObjectName(QStringLiteral("cambiar-trabajador"));
    setButtonVariant(switchWorker, ButtonVariant::outlined);
    connect(switchWorker, &QPushButton::clicked, this, std::move(onSwitchWorker));
    auto* column = static_cast<QVBoxLayout*>(layout());
    // The base leaves three items, so the button goes in at index 2, before the last stretch, and
    // stays centred together with the title.
    column->insertWidget(column->count() - 1, switchWorker, 0, Qt::AlignHCenter);
}

} // namespace tepali
