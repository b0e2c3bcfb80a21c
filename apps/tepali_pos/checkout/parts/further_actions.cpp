/*
 * Puts the optional actions on a bill in one wrapping row and passes each click on as a signal,
 * changing nothing itself. The row follows the draft: a click alters what is on view only once the
 * signal has been answered and `showDraft` is called with the changed draft.
 */
#include "apps/tepali_pos/checkout/parts/further_actions.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/checkout/parts/shown_part.h"
#include "apps/tepali_pos/common/wrap_row.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/kept_room.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

// The button is made without a parent, so it belongs to the caller until a layout or a parent
// takes it.
QPushButton* sheetActionButton(const QString& text, TepaliIcon icon, const QString& key,
                               ButtonVariant variant) {
    auto* button = new QPushButton(text);
    button->setObjectName(key);
    // In a dialog Qt makes push buttons auto-default, and Enter could then press one of them; with
    // this off, Enter sets off none of these actions.
    button->setAutoDefault(false);
    button->setIcon(iconOf(icon, 18, QColor::fromRgba(TepaliColors::kBrandPurple)));
    button->setIconSize(QSize(18, 18));
    setButtonVariant(button, variant);
    return button;
}

FurtherActions::FurtherActions(bool offersDiscounts, bool keepsRoom, QWidget* parent)
    : QWidget(parent)
    , m_offersDiscounts(offersDiscounts)
    , m_discount(sheetActionButton(QStringLiteral("Aplicar descuento"), TepaliIcon::percent,
                                   QStringLiteral("aplicar-descuento"), ButtonVariant::outlined))
    , m_split(sheetActionButton(QStringLiteral("Dividir cuenta"), TepaliIcon::split,
                                QStringLiteral("dividir-cuenta"), ButtonVariant::outlined))
    , m_twoMethods(sheetActionButton(QStringLiteral("Pagar con dos métodos"), TepaliIcon::plus,
                                     QStringLiteral("pagar-dos-metodos"), ButtonVariant::outlined)) {
    // Applying a discount hides its button, and the actions beside it stay where they were.
    if (m_offersDiscounts && keepsRoom) {
        // Where the business has no discounts the button never shows, and keeping its room would
        // leave a lasting gap before the other actions.
        keepRoomWhenHidden(m_discount);
    }
    connect(m_discount, &QPushButton::clicked, this, &FurtherActions::discountAsked);
    connect(m_split, &QPushButton::clicked, this, &FurtherActions::splitAsked);
    connect(m_twoMethods, &QPushButton::clicked, this, &FurtherActions::twoMethodsAsked);
    auto* row = new WrapRow;
    row->setContentsMargins(0, Space::l, 0, 0);
    row->add(m_discount);
    row->add(m_split);
    row->add(m_twoMethods);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, Space::m, 0, 0);
    layout->addWidget(row);
}

void FurtherActions::showDraft(const PaymentDraft& draft) {
    const bool discount = !draft.discount() && m_offersDiscounts;
    showPart(m_discount, discount);
    showPart(m_split, draft.canSplit());
    showPart(m_twoMethods, draft.offersTwoMethods());
    // The widget hides itself as well, or its top margins would stay as an empty band. Kept room
    // does not count here: with a discount applied and neither other action allowed, the whole row
    // goes.
    showPart(this, discount || draft.canSplit() || draft.offersTwoMethods());
}

} // namespace tepali
