#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/common/pos_dialog.h"

class QLabel;
class QPushButton;

namespace tepali {

class DeviceUnlinking;
class PinSignIn;
class PosBusiness;

/// "¿Desvincular este equipo?": what unlinking takes from this device and, in red, what would be
/// lost. Answers true only for "Desvincular"; any other way out answers nothing.
class UnlinkConfirmDialog : public PosDialog {
    Q_OBJECT
public:
    UnlinkConfirmDialog(QWidget* context, const QString& deviceName, const QString& businessName,
                        const QStringList& losses);

    const std::optional<bool>& outcome() const { return m_outcome; }

private:
    std::optional<bool> m_outcome;
};

/// The spinner shown while the device unlinks: neither a click outside nor Escape closes it, only
/// `finish`.
class UnlinkingDialog : public PosDialog {
    Q_OBJECT
public:
    explicit UnlinkingDialog(QWidget* context);

    /// Closes it, whoever asks.
    void finish();
    void reject() override;
};

/// Takes this device out of the business, the way one signs out: it refuses at once while work
/// would be left behind, warns of what would be lost, asks an owner's or administrator's PIN every
/// time, then unlinks behind a progress dialog and hands over to `onUnlinked`. A refusal stays
/// under the button until the next try.
class UnlinkDeviceCard : public QWidget {
    Q_OBJECT
public:
    /// Unlinks through `unlinking`, naming the device with `business`, once a supervisor's PIN is
    /// checked with `business` in `signIn`'s lockout.
    UnlinkDeviceCard(PosBusiness& business, DeviceUnlinking& unlinking, PinSignIn& signIn, PosWorker worker,
                     std::function<void()> onUnlinked, QWidget* parent = nullptr);

private:
    QCoro::Task<> _start();
    void setBusy(bool busy);
    void setError(const QString& text);

    PosBusiness& m_business;
    DeviceUnlinking& m_unlinking;
    PinSignIn& m_signIn;
    PosWorker m_worker;
    std::function<void()> m_onUnlinked;
    bool m_busy = false;
    QPushButton* m_button;
    QLabel* m_error;
};

} // namespace tepali
