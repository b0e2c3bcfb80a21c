#include "apps/tepali_pos/settings/sync_section.h"

#include <exception>
#include <utility>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/settings/section_status.h"
#include "apps/tepali_pos/settings/parts/settings_parts.h"
#include "tepali_ui/widgets/settings_cards.h"
#include "tepali_ui/widgets/settings_status.h"
#include "tepali_ui/widgets/progress_ring.h"

namespace tepali {

namespace {

QString qrLine(const SyncState& state) {
    if (!state.qrOrdersEnabled) {
        return QStringLiteral("Apagados (se activan en el Back Office)");
    }
    return state.qrError ? QStringLiteral("Activos, pero sin conexión")
                         : QStringLiteral("Activos: suena cuando llega uno");
}

QWidget* syncButton(const SyncState& state, const std::function<void()>& onSync) {
    if (!state.refreshing) {
        QPushButton* button =
            settingsButton(QStringLiteral("Sincronizar ahora"), QStringLiteral("sincronizar-ahora"),
                           ButtonVariant::outlined, DialogIcon::refresh);
        QObject::connect(button, &QPushButton::clicked, button, [onSync] { onSync(); });
        return button;
    }
    QPushButton* button = settingsButton(QStringLiteral("Sincronizando…"),
                                         QStringLiteral("sincronizar-ahora"), ButtonVariant::outlined);
    button->setEnabled(false);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(12, 0, 0, 0);
    row->addWidget(new ProgressRing(16), 0, Qt::AlignVCenter | Qt::AlignLeft);
    row->addStretch(1);
    return button;
}

} // namespace

QWidget* syncSection(const SyncState& state, const std::optional<QString>& alertsLabel,
                     const std::function<void()>& onSync) {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("seccion-sincronizacion"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const QStringList problems = syncProblemsOf(state);
    for (const QString& problem : problems) {
        column->addWidget(new SettingsBanner(problem, SettingsTone::problem));
    }
    if (problems.isEmpty()) {
        column->addWidget(
            state.pendingUploads > 0
                ? new SettingsBanner(QStringLiteral("Quedan ") + QString::number(state.pendingUploads) +
                                         QStringLiteral(" por subir al servidor"),
                                     SettingsTone::wait)
                : new SettingsBanner(QStringLiteral("Todo está al día con el servidor"), SettingsTone::ok));
    }
    column->addWidget(new SettingsInfoCard(
        QStringLiteral("Última vez"),
        {
            {QStringLiteral("Carta y trabajadores"), formatSync(state.configSyncedAt)},
            {QStringLiteral("Mesas y caja de los demás equipos"), formatSync(state.opsPulledAt)},
            {QStringLiteral("Ventas subidas"), formatSync(state.uploadedAt)},
        }));
    QList<std::pair<QString, QString>> pending{
        {QStringLiteral("Por subir al servidor"), QString::number(state.pendingUploads)}};
    if (state.rejectedUploads >= 1) {
        pending.append(
            {QStringLiteral("Rechazados (se reintentan)"), QString::number(state.rejectedUploads)});
    }
    pending.append({QStringLiteral("Pedidos por QR"), qrLine(state)});
    if (alertsLabel) {
        pending.append({QStringLiteral("En este equipo suenan"), *alertsLabel});
    }
    column->addWidget(new SettingsInfoCard(QStringLiteral("Pendientes"), pending));
    column->addWidget(syncButton(state, onSync), 0, Qt::AlignLeft);
    return body;
}

SyncSection::SyncSection(PosData& model, PosWorker worker, QWidget* parent)
    : LiveSection(parent)
    , m_data(model)
    , m_worker(std::move(worker)) {
    connect(&m_data, &PosData::backendChanged, this, &SyncSection::redraw);
    connect(&m_data.inbox(), &OrderInbox::changed, this, &SyncSection::redraw);
    redraw();
}

void SyncSection::build(QVBoxLayout* column) {
    column->addWidget(
        syncSection(syncStateOf(m_data), m_data.inbox().alertsFor(m_worker).label(), [this] { _sync(); }));
}

QCoro::Task<> SyncSection::_sync() {
    // Only the model is touched: it outlives the section, which may be gone when the pull ends.
    PosData& model = m_data;
    try {
        auto pulling = model.refresh();
        co_await std::move(pulling);
    } catch (const std::exception&) {
        // The failure reaches the person through the model's error texts, as problem banners.
    }
}

} // namespace tepali
