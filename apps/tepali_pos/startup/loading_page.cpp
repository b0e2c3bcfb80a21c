/*
 * Centres a progress ring above a wrapped line of text, using equal stretches above and below to
 * hold the pair in the vertical middle. The text label carries an object name, by which it can be
 * looked up after construction.
 */
#include "apps/tepali_pos/startup/loading_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/progress_ring.h"

namespace tepali {

LoadingPage::LoadingPage(const QString& text, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::xl);
    column->setSpacing(Space::l);
    column->addStretch(1);
    column->addWidget(new ProgressRing(36), 0, Qt::AlignHCenter);
    column->addWidget(tepali::label(text, TextRole::bodyLarge, Tone::muted, QStringLiteral("texto-cargando"),
                                    {.wrap = true, .alignment = Qt::AlignCenter}));
    column->addStretch(1);
}

} // namespace tepali
