#include "apps/tepali_pos/update/app_update_layer.h"

#include <QVBoxLayout>

#include "apps/tepali_pos/update/app_update_steps_dialog.h"
#include "apps/tepali_pos/update/app_update_checker.h"
#include "apps/tepali_pos/update/app_update_banner.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali {

namespace {

/// Opens the address and forgets the answer; the frame keeps the opener alive until it answered.
QCoro::Task<> openWithoutAnswer(ExternalLinkOpener open, QUrl address) {
    try {
        auto opening = open(std::move(address));
        co_await std::move(opening);
    } catch (...) {
        // Without a page there is nowhere to say that it failed.
    }
}

} // namespace

AppUpdateLayer::AppUpdateLayer(AppUpdateChecker* checker, QString title, std::function<void()> onLater,
                               ExternalLinkOpener openLink, QWidget* navigator, QWidget* child,
                               QWidget* parent)
    : QWidget(parent)
    , m_checker(checker)
    , m_title(std::move(title))
    , m_onLater(std::move(onLater))
    , m_openLink(std::move(openLink))
    , m_navigator(navigator)
    , m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(child, 1);
    if (checker) {
        connect(checker, &AppUpdateChecker::changed, this, &AppUpdateLayer::follow);
        follow();
    }
}

AppUpdateLayer::~AppUpdateLayer() {
    // The banner belongs to the window and calls back into this layer.
    delete m_banner;
}

void AppUpdateLayer::follow() {
    if (m_banner) {
        m_banner->hide();
        m_banner->deleteLater();
        m_banner = nullptr;
        m_layout->setContentsMargins(0, 0, 0, 0);
    }
    const std::optional<AppUpdate> update = m_checker ? m_checker->value() : std::nullopt;
    if (!update) {
        return;
    }
    const AppUpdate shown = *update;
    m_banner = new AppUpdateBanner(shown, m_title, m_onLater, [this, shown] { _showSteps(shown); });
    placeBanner();
}

void AppUpdateLayer::placeBanner() {
    if (!m_banner) {
        return;
    }
    // Dialogs and sheets are layers of the window: the banner sits beside them, and they, like the
    // page, take the rest below it, so that it covers none of their controls.
    QWidget* host = window();
    if (m_banner->parentWidget() != host) {
        m_banner->setParent(host);
        WindowLayer::keepAbove(m_banner);
    }
    // Sized to the width first, the banner arranges its row or column before it is measured.
    m_banner->resize(width(), m_banner->height());
    const int height =
        m_banner->hasHeightForWidth() ? m_banner->heightForWidth(width()) : m_banner->sizeHint().height();
    m_banner->setGeometry(QRect(mapTo(host, QPoint(0, 0)), QSize(width(), height)));
    m_layout->setContentsMargins(0, height, 0, 0);
    m_banner->show();
}

void AppUpdateLayer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeBanner();
}

void AppUpdateLayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBanner();
}

void AppUpdateLayer::_showSteps(const AppUpdate& update) {
    if (!m_navigator) {
        openWithoutAnswer(m_openLink, update.url());
        return;
    }
    awaitDialog(new AppUpdateStepsDialog(m_navigator, update, m_title, m_openLink));
}

} // namespace tepali
