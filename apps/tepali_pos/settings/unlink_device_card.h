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

class PosData;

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
    UnlinkDeviceCard(PosData& model, // the supervisor's PIN check asks the whole model
                     PosWorker worker, std::function<void()> onUnlinked, QWidget* parent = nullptr);

private:
    QCoro::Task<> _start();
    void setBusy(bool busy);
    void setError(const QString& text);

    PosData& m_data; // the supervisor's PIN dialog checks the PIN through the whole model
    PosWorker m_worker;
    std::function<void()> m_onUnlinked;
    bool m_busy = false;
    QPushButton* m_button;
    QLabel* m_error;
};

} // namespace tepali
