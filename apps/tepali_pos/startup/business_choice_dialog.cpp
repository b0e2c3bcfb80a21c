/*
 * Builds one text button per business, in list order, and ties each button to that business's id.
 * A click stores the id and accepts the dialog, so the outcome stays empty if no option was
 * pressed.
 */
#include "apps/tepali_pos/startup/business_choice_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

BusinessChoiceDialog::BusinessChoiceDialog(QWidget* context, const QList<AdminBusiness>& businesses)
    : PosDialog(context, {.maxWidth = 420, .closesOnBarrier = true}) {
    column()->addWidget(tepali::label(QStringLiteral("¿A qué negocio pertenece este equipo?"),
                                      TextRole::titleLarge, Tone::neutral, QStringLiteral("titulo-dialogo"),
                                      {.wrap = true}));
    column()->addSpacing(Space::m);
    for (const AdminBusiness& business : businesses) {
        QPushButton* option =
            button(business.name(), QStringLiteral("negocio-") + business.businessId(), ButtonVariant::text);
        // Copied by value because the click comes after the constructor has returned, when the
        // loop's reference is gone.
        const QString id = business.businessId();
        connect(option, &QPushButton::clicked, this, [this, id] {
            // Stored before accepting, so whoever resumes on acceptance already finds the outcome.
            m_outcome = id;
            accept();
        });
        column()->addWidget(option);
    }
}

} // namespace tepali
