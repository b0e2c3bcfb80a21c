/*
 * Draws the sync figures of the business and lets a person start a sync by hand. SyncSection
 * listens to the business and the inbox, and on each change hands a fresh state to
 * SyncSectionBody, which redraws just the parts whose values differ from those it last showed. A
 * tap travels the other way: the body emits syncAsked, the section runs the refresh, and the
 * outcome comes back as another change of the model. The body keeps no reference to the model, so
 * it can be shown with a state alone.
 */
#include "apps/tepali_pos/settings/sync_section.h"

#include <exception>
#include <utility>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/settings/section_status.h"
#include "apps/tepali_pos/settings/parts/settings_parts.h"
#include "tepali_ui/widgets/settings_cards.h"
#include "tepali_ui/widgets/settings_status.h"
#include "tepali_ui/widgets/progress_ring.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

// While QR orders are off, a stored qrError is ignored: the line says they are off, not that the
// connection failed.
QString qrLine(const SyncState& state) {
    if (!state.qrOrdersEnabled) {
        return QStringLiteral("Apagados (se activan en el Back Office)");
    }
    return state.qrError ? QStringLiteral("Activos, pero sin conexión")
                         : QStringLiteral("Activos: suena cuando llega uno");
}

/// The banners of `state`: one per problem, or one that says how things stand.
QList<std::pair<QString, SettingsTone>> syncBannersOf(const SyncState& state) {
    QList<std::pair<QString, SettingsTone>> banners;
    for (const QString& problem : syncProblemsOf(state)) {
        banners.append({problem, SettingsTone::problem});
    }
    // Problems hide the count of pending uploads here; the "Pendientes" card still shows it. The
    // list returned is never empty, so the first setState finds it different from the empty
    // m_bannersShown and draws.
    if (!banners.isEmpty()) {
        return banners;
    }
    if (state.pendingUploads > 0) {
        return {{QStringLiteral("Quedan ") + QString::number(state.pendingUploads) +
                     QStringLiteral(" por subir al servidor"),
                 SettingsTone::wait}};
    }
    return {{QStringLiteral("Todo está al día con el servidor"), SettingsTone::ok}};
}

/// Puts `next` where `part` stands in `column` and lets `part` go at once: nothing in it is tapped.
void replaceSyncPart(QVBoxLayout* column, QWidget*& part, QWidget* next) {
    // replaceWidget hands back the old layout item, which the caller owns, but leaves the old
    // widget alive, so both are deleted. `part` is a reference to the member, which must point to
    // the new widget before the next swap.
    delete column->replaceWidget(part, next);
    delete part;
    part = next;
    next->show();
}

} // namespace

// m_times and m_pending start as empty placeholders that hold the places the first setState fills
// with cards. m_syncIcon is read from m_sync, so m_sync must stay declared before it.
SyncSectionBody::SyncSectionBody(QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
    , m_times(new QWidget)
    , m_pending(new QWidget)
    , m_sync(settingsButton(QStringLiteral("Sincronizar ahora"), QStringLiteral("sincronizar-ahora"),
                            ButtonVariant::outlined, TepaliIcon::refresh))
    , m_syncIcon(m_sync->icon())
    , m_ring(new ProgressRing(16)) {
    setObjectName(QStringLiteral("seccion-sincronizacion"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(Space::l);
    m_column->addWidget(m_times);
    m_column->addWidget(m_pending);
    // The ring lies in a layout inside the button, at the left edge where the icon goes, so the
    // two take turns in setState.
    auto* ringRow = new QHBoxLayout(m_sync);
    ringRow->setContentsMargins(Space::m, 0, 0, 0);
    ringRow->addWidget(m_ring, 0, Qt::AlignVCenter | Qt::AlignLeft);
    ringRow->addStretch(1);
    m_ring->hide();
    connect(m_sync, &QPushButton::clicked, this, &SyncSectionBody::syncAsked);
    m_column->addWidget(m_sync, 0, Qt::AlignLeft);
}

void SyncSectionBody::setState(const SyncState& state, const std::optional<QString>& alertsLabel) {
    // The kit's banners and cards are drawn from their values once: other values take new ones.
    const QList<std::pair<QString, SettingsTone>> banners = syncBannersOf(state);
    if (banners != m_bannersShown) {
        qDeleteAll(m_banners);
        m_banners.clear();
        for (const auto& [text, tone] : banners) {
            auto* banner = new SettingsBanner(text, tone);
            // Inserting at the number of banners already added keeps them in order above the
            // cards: the first goes to index 0, the second to 1.
            m_column->insertWidget(static_cast<int>(m_banners.size()), banner);
            // At once, not when the layout gets round to it: the section is read as it is now.
            banner->show();
            m_banners.append(banner);
        }
        m_bannersShown = banners;
    }
    const QList<std::pair<QString, QString>> times{
        {QStringLiteral("Carta y trabajadores"), formatSync(state.configSyncedAt)},
        {QStringLiteral("Mesas y caja de los demás equipos"), formatSync(state.opsPulledAt)},
        {QStringLiteral("Ventas subidas"), formatSync(state.uploadedAt)},
    };
    if (times != m_timesShown) {
        // The new card is built from `times` before m_timesShown is updated; without that update
        // every later call would rebuild the card.
        replaceSyncPart(m_column, m_times, new SettingsInfoCard(QStringLiteral("Última vez"), times));
        m_timesShown = times;
    }
    QList<std::pair<QString, QString>> pending{
        {QStringLiteral("Por subir al servidor"), QString::number(state.pendingUploads)}};
    // The row of refusals exists only from one upward, so the number of rows varies and the
    // comparison below also catches a row that comes or goes.
    if (state.rejectedUploads >= 1) {
        pending.append(
            {QStringLiteral("Rechazados (se reintentan)"), QString::number(state.rejectedUploads)});
    }
    pending.append({QStringLiteral("Pedidos por QR"), qrLine(state)});
    if (alertsLabel) {
        pending.append({QStringLiteral("En este equipo suenan"), *alertsLabel});
    }
    if (pending != m_pendingShown) {
        replaceSyncPart(m_column, m_pending, new SettingsInfoCard(QStringLiteral("Pendientes"), pending));
        m_pendingShown = pending;
    }
    m_sync->setText(state.refreshing ? QStringLiteral("Sincronizando…")
                                     : QStringLiteral("Sincronizar ahora"));
    // The empty icon leaves the place to the ring; m_syncIcon keeps the original so it can be put
    // back.
    m_sync->setIcon(state.refreshing ? QIcon() : m_syncIcon);
    m_sync->setEnabled(!state.refreshing);
    m_ring->setVisible(state.refreshing);
}

SyncSection::SyncSection(PosBusiness& business, OrderInbox& inbox, PosWorker worker, QWidget* parent)
    : QWidget(parent)
    , m_business(business)
    , m_inbox(inbox)
    , m_worker(std::move(worker))
    , m_body(new SyncSectionBody) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_body);
    // The lambda drops the task that _sync returns, so nothing waits for it here.
    connect(m_body, &SyncSectionBody::syncAsked, this, [this] { _sync(); });
    connect(&m_business, &PosBusiness::changed, this, &SyncSection::_follow);
    connect(&m_inbox, &OrderInbox::changed, this, &SyncSection::_follow);
    // The signals tell only of later changes, so the first state is drawn by hand.
    _follow();
}

void SyncSection::_follow() {
    // The worker is the one given at construction; the inbox is asked again each time, so a change
    // in its alerts reaches the card.
    m_body->setState(syncStateOf(m_business), m_inbox.alertsFor(m_worker).label());
}

QCoro::Task<> SyncSection::_sync() {
    // Only the business is touched: it outlives the section, which may be gone when the pull ends.
    PosBusiness& business = m_business;
    try {
        auto pulling = business.refresh();
        co_await std::move(pulling);
    } catch (const std::exception&) {
        // The failure reaches the person through the model's error texts, as problem banners.
    }
}

} // namespace tepali
