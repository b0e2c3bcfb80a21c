/*
 * Keeps an update banner above a child widget while the checker holds an update. Each change of
 * the checker runs follow(), which drops the old banner and builds a new one from the current
 * value. The banner's steps action opens a dialog over the navigator, or just the update's address
 * when there is no navigator.
 */
#include "apps/tepali_pos/app/app_update_layer.h"

#include <QVBoxLayout>

#include "apps/tepali_pos/app/app_update_steps_dialog.h"
#include "apps/tepali_pos/startup/app_update_checker.h"
#include "tepali_ui/widgets/app_update_banner.h"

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

void AppUpdateLayer::follow() {
    // deleteLater() leaves the old banner alive until the event loop runs, so it is hidden first;
    // otherwise old and new could show together.
    if (m_banner) {
        m_banner->hide();
        m_banner->deleteLater();
        m_banner = nullptr;
    }
    const std::optional<AppUpdate> update = m_checker ? m_checker->value() : std::nullopt;
    if (!update) {
        return;
    }
    // The banner's callback keeps its own copy, since this function has long returned when the
    // worker asks for the steps.
    const AppUpdate shown = *update;
    m_banner = new AppUpdateBanner(shown, m_title, m_onLater, [this, shown] { _showSteps(shown); });
    m_layout->insertWidget(0, m_banner, 0);
}

void AppUpdateLayer::_showSteps(const AppUpdate& update) {
    if (!m_navigator) {
        openWithoutAnswer(m_openLink, update.url());
        return;
    }
    awaitDialog(new AppUpdateStepsDialog(m_navigator, update, m_title, m_openLink));
}

} // namespace tepali
