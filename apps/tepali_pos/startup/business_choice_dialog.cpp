#include "apps/tepali_pos/startup/business_choice_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tepali {

BusinessChoiceDialog::BusinessChoiceDialog(QWidget* context, const QList<AdminBusiness>& businesses)
    : PosDialog(context, {.maxWidth = 420, .closesOnBarrier = true}) {
    column()->addWidget(label(QStringLiteral("¿A qué negocio pertenece este equipo?"),
                              TepaliTheme::light().text(TextRole::titleLarge),
                              QStringLiteral("titulo-dialogo")));
    column()->addSpacing(12);
    for (const AdminBusiness& business : businesses) {
        QPushButton* option =
            button(business.name(), QStringLiteral("negocio-") + business.businessId(), ButtonVariant::text);
        const QString id = business.businessId();
        connect(option, &QPushButton::clicked, this, [this, id] {
            m_outcome = id;
            accept();
        });
        column()->addWidget(option);
    }
}

} // namespace tepali
