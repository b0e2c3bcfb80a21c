#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/common/pos_dialog.h"
#include "apps/tepali_pos/common/external_link.h"
#include "tepali_core/release/app_update.h"

class QLabel;
class QPushButton;

namespace tepali {

/// How to install an update: the Windows installer's or the Android app's steps, and "Descargar"
/// ("actualizar-descargar"), which opens the download in the browser and closes the dialog. When
/// the browser cannot be opened the dialog stays with "actualizar-error", naming the address to
/// type by hand.
class AppUpdateStepsDialog : public PosDialog {
    Q_OBJECT
public:
    AppUpdateStepsDialog(QWidget* context, AppUpdate update, QString title, ExternalLinkOpener openLink);

    /// The dialog answers nothing.
    std::optional<bool> outcome() const { return std::nullopt; }

    /// The steps of the Windows installer, the last two in muted grey.
    static QStringList _windowsSteps(const AppUpdate& update, const QString& title);
    /// The steps of the Android app, the last one in muted grey.
    static QStringList _androidSteps();

private:
    QCoro::Task<> _download();

    AppUpdate m_update;
    ExternalLinkOpener m_openLink;
    QLabel* m_error;
    QPushButton* m_download;
};

} // namespace tepali
