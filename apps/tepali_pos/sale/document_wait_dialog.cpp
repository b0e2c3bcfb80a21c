/*
 * Builds a wait dialog of one row, a turning ring beside a text, which a click on the barrier or a
 * call to reject leaves open, so whoever opened it must call finish.
 */
#include "apps/tepali_pos/sale/document_wait_dialog.h"

#include <QHBoxLayout>
#include <QLabel>

#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/progress_ring.h"

namespace tepali {

DocumentWaitDialog::DocumentWaitDialog(QWidget* context, const QString& text)
    : PosDialog(context, {.maxWidth = kMaxWidth, .closesOnBarrier = false}) {
    setObjectName(QStringLiteral("emitiendo-documento"));
    auto* row = new QHBoxLayout;
    row->setSpacing(Space::l);
    row->addWidget(new ProgressRing(24), 0, Qt::AlignVCenter);
    row->addWidget(
        label(text, TepaliTheme::light().text(TextRole::bodyLarge), QStringLiteral("emitiendo-texto")), 1);
    column()->addLayout(row);
    column()->addSpacing(Space::xs);
}

// The deletion waits for the event loop, so the caller must drop its pointer after this call.
void DocumentWaitDialog::finish() {
    done(QDialog::Accepted);
    deleteLater();
}

void DocumentWaitDialog::reject() {}

} // namespace tepali
