/*
 * Asks for one line of text, starting from the address it is given, and hands it back unchanged.
 * The button and Enter both end in `save`, which fills the outcome and accepts; closing any other
 * way leaves the outcome empty.
 */
#include "apps/tepali_pos/settings/kitchen_address_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/button_row.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

KitchenAddressDialog::KitchenAddressDialog(QWidget* context, const QString& address)
    : PosDialog(context, {.maxWidth = 420, .closesOnBarrier = true})
    , m_field(new QLineEdit(address)) {
    const TepaliTheme theme = TepaliTheme::light();
    column()->addWidget(label(QStringLiteral("Dirección de Velkora"), theme.text(TextRole::headlineSmall),
                              QStringLiteral("titulo-dialogo")));
    column()->addSpacing(Space::s);
    column()->addWidget(
        label(QStringLiteral("Escríbela tal como aparece arriba en la pantalla de Velkora. Déjala "
                             "vacía para que el POS la busque solo en el wifi."),
              theme.text(TextRole::bodyMedium)));
    column()->addSpacing(Space::m);
    QLabel* title = label(QStringLiteral("Dirección"), theme.text(TextRole::bodyStrong));
    title->setBuddy(m_field);
    column()->addWidget(title);
    m_field->setObjectName(QStringLiteral("direccion-cocina"));
    m_field->setPlaceholderText(QStringLiteral("192.168.1.50"));
    // This is a hint to on-screen keyboards and filters nothing: with no validator set, letters
    // can still be entered.
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column()->addWidget(m_field);
    column()->addSpacing(Space::l);
    QPushButton* saveButton =
        button(QStringLiteral("Guardar"), QStringLiteral("guardar-direccion-cocina"), ButtonVariant::filled);
    column()->addWidget(new ButtonRow({cancelButton(), saveButton}));
    connect(saveButton, &QPushButton::clicked, this, &KitchenAddressDialog::save);
    connect(m_field, &QLineEdit::returnPressed, this, &KitchenAddressDialog::save);
    focusOnOpen(m_field);
}

// An emptied field gives an outcome that holds an empty string, which differs from no outcome at
// all. A caller has to test the optional first, or a cancel would look like a cleared address.
void KitchenAddressDialog::save() {
    m_outcome = m_field->text();
    accept();
}

} // namespace tepali
