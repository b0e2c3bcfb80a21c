#include "apps/tepali_pos/startup/loading_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/progress_ring.h"

namespace tepali {

LoadingPage::LoadingPage(const QString& text, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addStretch(1);
    column->addWidget(new ProgressRing(36), 0, Qt::AlignHCenter);
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("texto-cargando"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    TepaliTheme::setTextStyle(label, PosDialog::mutedText(TextRole::bodyLarge));
    column->addWidget(label);
    column->addStretch(1);
}

} // namespace tepali
