/*
 * Builds the device section as a column with the device's facts and, where it applies, the card
 * for unlinking. The facts are a live part that redraws itself when the business reports a change,
 * while the choice to show the unlink card is made once, when the section is built.
 */
#include "apps/tepali_pos/settings/device_section.h"

#include <QLabel>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/settings/parts/live_section.h"
#include "apps/tepali_pos/settings/parts/settings_parts.h"
#include "apps/tepali_pos/settings/unlink_device_card.h"
#include "tepali_core/release/app_update.h"
#include "tepali_ui/widgets/settings_cards.h"
#include "tepali_ui/widgets/settings_status.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

/// What the device is, drawn again when the configuration changes.
class DeviceFacts : public LiveSection {
public:
    // Keeps references to both models, which must therefore outlive the widget. The first redraw
    // is made here and not left to the base constructor, where a virtual call would not reach this
    // class's build.
    DeviceFacts(const PosBusiness& business, const PosTickets& tickets)
        : LiveSection(nullptr)
        , m_business(business)
        , m_tickets(tickets) {
        connect(&m_business, &PosBusiness::changed, this, &DeviceFacts::redraw);
        redraw();
    }

protected:
    void build(QVBoxLayout* column) override {
        QList<std::pair<QString, QString>> rows{
            {QStringLiteral("Negocio"), m_business.businessName()},
            {QStringLiteral("Equipo"), m_business.deviceNameOf(std::nullopt)},
        };
        // A device without a receipt series gets no row for it, rather than an empty one.
        if (const std::optional<QString> series = m_business.receiptSeries()) {
            rows.append({QStringLiteral("Serie de recibos"), *series});
        }
        const QString letter = m_tickets.orderLetter();
        // An empty order letter is shown as "A", so the row is never blank.
        rows.append({QStringLiteral("Letra de pedidos"), letter.isEmpty() ? QStringLiteral("A") : letter});
        rows.append({QStringLiteral("Versión de la app"), AppVersion::installedLabel()});
        column->addWidget(new SettingsInfoCard(std::nullopt, rows));
        if (m_business.isDemo()) {
            auto* banner = new SettingsBanner(QStringLiteral("Modo demostración: sin Supabase configurado"),
                                              SettingsTone::wait);
            banner->setObjectName(QStringLiteral("aviso-demostracion"));
            column->addWidget(banner);
        }
        column->addWidget(label(QStringLiteral("La serie numera los recibos de este equipo y la letra "
                                               "distingue sus pedidos de los de los demás equipos."),
                                TextRole::note, Tone::muted, {}, kSettingsText));
    }

private:
    const PosBusiness& m_business;
    const PosTickets& m_tickets;
};

} // namespace

// The returned body has no parent, so the caller must place it in a layout or take ownership of
// it.
QWidget* deviceSection(PosBusiness& business, const PosTickets& tickets, DeviceUnlinking& unlinking,
                       PinSignIn& signIn, const PosWorker& worker, const std::function<void()>& onUnlinked) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Space::l);
    column->addWidget(new DeviceFacts(business, tickets));
    // An empty onUnlinked leaves the card out, and so does the demonstration, even when a callback
    // is given.
    if (onUnlinked && !business.isDemo()) {
        column->addWidget(new UnlinkDeviceCard(business, unlinking, signIn, worker, onUnlinked));
    }
    return body;
}

} // namespace tepali
