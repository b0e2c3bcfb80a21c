/*
 * Draws the state of the kitchen link as a stack of cards, notes and buttons. `build` reads the
 * connection and the screen's categories from `m_kitchen` each time, and takes just the category
 * names and the worker from its own members. A `changed` signal of the kitchen or a call of
 * `setCategories` leads to `redraw`, which throws the old content away and calls `build` again, so
 * no widget made here may be kept for later.
 */
#include "apps/tepali_pos/settings/kitchen_section.h"

#include <utility>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/settings/section_status.h"
#include "apps/tepali_pos/common/flow_layout.h"
#include "apps/tepali_pos/settings/parts/settings_parts.h"
#include "tepali_ui/widgets/settings_cards.h"
#include "tepali_ui/widgets/settings_status.h"

namespace tepali {

namespace {

// No set at all means the display shows everything, while a set that matches no known category
// gives the message about the menu. The names follow the order of `categories`, and ids that are
// not in it are skipped: a shown set of a and x, with a and b on the menu, lists a alone.
QString shownCategories(const PosKitchen& kitchen, const QList<ProductCategory>& categories) {
    const std::optional<QSet<QString>> shown = kitchen.kitchenScreenCategories();
    if (!shown) {
        return QStringLiteral("Todo");
    }
    QStringList names;
    for (const ProductCategory& category : categories) {
        if (shown->contains(category.id())) {
            names.append(category.name());
        }
    }
    return names.isEmpty() ? QStringLiteral("Categorías que ya no están en la carta")
                           : names.join(QStringLiteral(", "));
}

} // namespace

KitchenSection::KitchenSection(PosKitchen& kitchen, QList<ProductCategory> categories, PosWorker worker,
                               QWidget* parent)
    : LiveSection(parent)
    , m_kitchen(kitchen)
    , m_categories(std::move(categories))
    , m_worker(std::move(worker)) {
    setObjectName(QStringLiteral("seccion-cocina"));
    connect(&m_kitchen, &PosKitchen::changed, this, &KitchenSection::redraw);
    // The first drawing waits for the constructor's body because `build` is virtual in the base
    // and reads the members set above.
    redraw();
}

// It redraws even when the list is the same, since the link's state may have changed meanwhile and
// is read again in `build`.
void KitchenSection::setCategories(const QList<ProductCategory>& categories) {
    m_categories = categories;
    redraw();
}

void KitchenSection::build(QVBoxLayout* column) {
    const KitchenConnection connection = m_kitchen.kitchenConnection();
    auto* banner = new SettingsBanner(kitchenState(connection), kitchenStatusOf(connection.status).tone);
    banner->setObjectName(QStringLiteral("estado-cocina"));
    column->addWidget(banner);

    // The two address rows appear independently, each when its optional holds a value; the waiting
    // orders are listed even at 0.
    QList<std::pair<QString, QString>> rows;
    if (connection.endpoint) {
        rows.append({QStringLiteral("Dirección"), *connection.endpoint});
    }
    if (connection.manualAddress) {
        rows.append({QStringLiteral("Escrita a mano"), *connection.manualAddress});
    }
    rows.append({QStringLiteral("Comandas en espera"), QString::number(connection.waiting)});
    rows.append({QStringLiteral("La pantalla muestra"), shownCategories(m_kitchen, m_categories)});
    column->addWidget(new SettingsInfoCard(std::nullopt, rows));

    // Without a set the display shows everything, so there is no remainder to explain.
    if (m_kitchen.kitchenScreenCategories()) {
        // With the output "screen" the remainder reaches neither display nor printer, hence the
        // stronger `wait` tone; any other output gets the neutral text about the printers.
        const bool screenOnly = m_kitchen.kitchenOutput() == QStringLiteral("screen");
        auto* rest = new SettingsBanner(
            screenOnly
                ? QStringLiteral("Lo demás no sale en la cocina ni se imprime: queda solo en la cuenta del "
                                 "POS (por ejemplo, las bebidas que sirve la caja).")
                : QStringLiteral("Lo demás sale en las impresoras de comandas (Configuración → "
                                 "Impresoras)."),
            screenOnly ? SettingsTone::wait : SettingsTone::neutral);
        rest->setObjectName(QStringLiteral("pantalla-lo-demas"));
        column->addWidget(rest);
    }
    column->addWidget(label(QStringLiteral("Qué categorías muestra la pantalla se cambia en el Back Office → "
                                           "Configuración → Cocina."),
                            TextRole::note, Tone::muted, {}, kSettingsText));

    auto* buttons = new QWidget;
    auto* flow = new FlowLayout(8, buttons);
    QPushButton* search = settingsButton(QStringLiteral("Buscar cocina"), QStringLiteral("buscar-cocina"),
                                         ButtonVariant::outlined, TepaliIcon::search);
    connect(search, &QPushButton::clicked, this, [this] { m_kitchen.searchKitchen(); });
    flow->addWidget(search);
    // The typed address is this device's configuration: it takes the permission of its other
    // kitchen output, the printers.
    if (m_worker.can(Permission::printersManage)) {
        QPushButton* write =
            settingsButton(QStringLiteral("Escribir dirección"), QStringLiteral("escribir-direccion"),
                           ButtonVariant::outlined, TepaliIcon::edit);
        // The click is passed on as a signal: the section opens no dialog, and its owner decides
        // what follows.
        connect(write, &QPushButton::clicked, this, &KitchenSection::writeAddressAsked);
        flow->addWidget(write);
    }
    column->addWidget(buttons);
    column->addWidget(
        label(QStringLiteral(
                  "Si no la encuentra sola, escribe la dirección que Velkora muestra arriba en su pantalla."),
              TextRole::note, Tone::muted, {}, kSettingsText));
}

} // namespace tepali
