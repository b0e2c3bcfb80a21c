#include "tepali_ui/nav/app_shell.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include "tepali_ui/nav/bottom_nav.h"
#include "tepali_ui/nav/top_nav.h"

namespace tepali {

bool TepaliAppShell::isTablet(const QWidget* context) {
    const QWidget* window = context->window();
    // A part still being built sits in no window yet, only in its own unsized top widget: it takes
    // the narrow form, which fits every window, until it is placed. Its wide form would otherwise
    // set the minimum of the window it joins and widen a narrow one for good.
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized)) {
        return false;
    }
    return window->width() >= kTabletWidth;
}

TepaliAppShell::TepaliAppShell(QList<QWidget*> pages, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , m_top(new TepaliTopNav(trailing))
    , m_pages(new QStackedWidget)
    , m_bottom(new TepaliBottomNav) {
    Q_ASSERT(pages.size() == allDestinations().size());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_top);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_bottom);
    for (QWidget* page : pages) {
        m_pages->addWidget(page);
    }
    connect(m_top, &TepaliTopNav::destinationTapped, this, &TepaliAppShell::destinationTapped);
    connect(m_bottom, &TepaliBottomNav::destinationTapped, this, &TepaliAppShell::destinationTapped);
    setDestination(m_destination);
    chooseForm();
}

void TepaliAppShell::setDestination(TepaliDestination destination) {
    m_destination = destination;
    m_pages->setCurrentIndex(static_cast<int>(destination));
    m_top->setDestination(destination);
    m_bottom->setDestination(destination);
}

void TepaliAppShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    chooseForm();
}

void TepaliAppShell::chooseForm() {
    const bool tablet = isTablet(this);
    m_top->setVisible(tablet);
    m_bottom->setVisible(!tablet);
}

} // namespace tepali
