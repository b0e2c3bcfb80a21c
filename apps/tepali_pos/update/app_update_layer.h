#pragma once

#include <functional>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "apps/tepali_pos/common/external_link.h"
#include "tepali_core/release/app_update.h"
#include "apps/tepali_pos/update/app_update_banner.h"

class QVBoxLayout;

namespace tepali {

class AppUpdateChecker;

/// Puts the update banner above `child` while the checker offers an update, so that it stays above
/// every page and every dialog or sheet, which take the window below it; without a checker `child`
/// shows alone. "Actualizar" opens the
/// installation steps over `navigator`, or the download itself when there is no navigator.
class AppUpdateLayer : public QWidget {
    Q_OBJECT
public:
    AppUpdateLayer(AppUpdateChecker* checker, QString title, std::function<void()> onLater,
                   ExternalLinkOpener openLink, QWidget* navigator, QWidget* child,
                   QWidget* parent = nullptr);
    ~AppUpdateLayer() override;

    /// The banner shown, or none.
    AppUpdateBanner* banner() const { return m_banner; }

    void _showSteps(const AppUpdate& update);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Shows the banner of the checker's value, or none.
    void follow();
    /// Lays the banner over the layer's top and `child` below it.
    void placeBanner();

    QPointer<AppUpdateChecker> m_checker;
    QString m_title;
    std::function<void()> m_onLater;
    ExternalLinkOpener m_openLink;
    QPointer<QWidget> m_navigator;
    QVBoxLayout* m_layout;
    QPointer<AppUpdateBanner> m_banner;
};

} // namespace tepali
