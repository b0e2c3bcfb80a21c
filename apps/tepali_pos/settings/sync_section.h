#pragma once

#include <optional>
#include <utility>

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/settings/sync_state.h"
#include "tepali_ui/widgets/settings_tone.h"

class QPushButton;
class QVBoxLayout;

namespace tepali {

class OrderInbox;
class PosBusiness;

/// The body of the sync section: one banner per problem (or one that says how things stand), when
/// each kind of work last reached the server, what is still pending, and "Sincronizar ahora",
/// which asks for a sync and shows only through the state it changes.
class SyncSectionBody : public QWidget {
    Q_OBJECT
public:
    explicit SyncSectionBody(QWidget* parent = nullptr);

    /// Shows `state`; `alertsLabel`, when given, says which orders sound on this device.
    void setState(const SyncState& state, const std::optional<QString>& alertsLabel);

Q_SIGNALS:
    /// "Sincronizar ahora" was tapped.
    void syncAsked();

private:
    QVBoxLayout* m_column;
    QList<QWidget*> m_banners;
    QWidget* m_times;
    QWidget* m_pending;
    QPushButton* m_sync;
    QIcon m_syncIcon;
    QWidget* m_ring;
    /// What the banners and the cards show now.
    QList<std::pair<QString, SettingsTone>> m_bannersShown;
    QList<std::pair<QString, QString>> m_timesShown;
    QList<std::pair<QString, QString>> m_pendingShown;
};

/// The sync section of a linked device, which follows the model: "Sincronizar ahora" runs the
/// model's refresh, whose progress and failures show only through the model's state. The orders
/// that sound are those of `worker`, the one shown.
class SyncSection : public QWidget {
    Q_OBJECT
public:
    /// Shows `business`'s sync figures and runs its refresh; `inbox` says which orders sound.
    SyncSection(PosBusiness& business, OrderInbox& inbox, PosWorker worker, QWidget* parent = nullptr);

private:
    /// Shows the model's sync figures and the orders that sound.
    void _follow();
    QCoro::Task<> _sync();

    PosBusiness& m_business;
    OrderInbox& m_inbox;
    PosWorker m_worker;
    SyncSectionBody* m_body;
};

} // namespace tepali
