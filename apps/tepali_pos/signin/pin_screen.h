#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"

class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

namespace tepali {

class PinAttempts;
class PosData;

/// The page shown while nobody is signed in: the business name, "Ingresa tu PIN" and the PIN pad.
/// A right PIN signs the worker in; wrong ones count against the model's lockout, whose countdown
/// the page refreshes every second while the pad is locked. The demonstration names its PINs; a
/// linked device whose last configuration download failed says why, with "Reintentar descarga".
class PinScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kUnlockPeriod{1000};

    /// `onLogin` hears the signed-in worker; `unlockPeriod` is how often the lock text is refreshed.
    PinScreen(PosData& model, std::function<void(PosWorker)> onLogin,
              std::chrono::milliseconds unlockPeriod = kUnlockPeriod, QWidget* parent = nullptr);

    /// Checks a typed PIN; ignored while locked or while another is being checked.
    QCoro::Task<> _onPin(QString pin);

protected:
    /// A short window draws the parts closer together.
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Re-reads the business name and the download state after a change of the model.
    void redraw();

    PosData& m_model;
    std::function<void(PosWorker)> m_onLogin;
    PinAttempts* m_attempts = nullptr;
    QLabel* m_business;
    QLabel* m_configError = nullptr;
    QPushButton* m_retryDownload = nullptr;
    QVBoxLayout* m_column = nullptr;
    /// Over "Ingresa tu PIN" and over the pad.
    QSpacerItem* m_titleGap = nullptr;
    QSpacerItem* m_padGap = nullptr;
};

} // namespace tepali
