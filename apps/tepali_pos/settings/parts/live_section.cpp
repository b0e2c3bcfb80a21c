#include "apps/tepali_pos/settings/parts/live_section.h"

#include <QVBoxLayout>
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

LiveSection::LiveSection(QWidget* parent)
    : QWidget(parent)
    , m_outer(new QVBoxLayout(this)) {
    m_outer->setContentsMargins(0, 0, 0, 0);
}

void LiveSection::redraw() {
    // The old content may hold the button whose click changed the model: it goes once that click
    // has returned.
    if (m_content) {
        m_content->hide();
        m_outer->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Space::l);
    build(column);
    m_outer->addWidget(m_content);
}

} // namespace tepali
