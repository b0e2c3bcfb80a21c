#include "apps/tepali_pos/settings/device_section.h"

#include <QLabel>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/pos_data.h"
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
    explicit DeviceFacts(PosData& model)
        : LiveSection(nullptr)
        , m_data(model) {
        connect(&m_data.business(), &PosBusiness::changed, this, &DeviceFacts::redraw);
        redraw();
    }

protected:
    void build(QVBoxLayout* column) override {
        QList<std::pair<QString, QString>> rows{
            {QStringLiteral("Negocio"), m_data.businessName()},
            {QStringLiteral("Equipo"), m_data.deviceNameOf(std::nullopt)},
        };
        if (const std::optional<QString> series = m_data.receiptSeries()) {
            rows.append({QStringLiteral("Serie de recibos"), *series});
        }
        const QString letter = m_data.tickets().orderLetter();
        rows.append({QStringLiteral("Letra de pedidos"), letter.isEmpty() ? QStringLiteral("A") : letter});
        rows.append({QStringLiteral("Versión de la app"), AppVersion::installedLabel()});
        column->addWidget(new SettingsInfoCard(std::nullopt, rows));
        if (m_data.isDemo()) {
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
    PosData& m_data;
};

} // namespace

QWidget* deviceSection(PosData& data, const PosWorker& worker, const std::function<void()>& onUnlinked) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Space::l);
    column->addWidget(new DeviceFacts(data));
    if (onUnlinked && !data.isDemo()) {
        column->addWidget(new UnlinkDeviceCard(data, worker, onUnlinked));
    }
    return body;
}

} // namespace tepali
