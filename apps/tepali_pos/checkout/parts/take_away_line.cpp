/*
 * Shows the name an order is called by, beside one button that asks to set or change it. The
 * button just emits editAsked; a new name arrives with the next draft given to showDraft. The
 * row's order is fixed at construction, and showDraft switches between the two looks by hiding the
 * icon and the name and by moving the spare width.
 */
#include "apps/tepali_pos/checkout/parts/take_away_line.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "apps/tepali_pos/checkout/parts/further_actions.h"
#include "apps/tepali_pos/checkout/parts/shown_part.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

TakeAwayLine::TakeAwayLine(QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
    , m_icon(new IconView(TepaliIcon::person, 18, QColor::fromRgba(TepaliColors::kBrandPurple)))
    , m_name(new ElidedLabel(QString()))
    , m_edit(sheetActionButton(QStringLiteral("Nombre para la comanda"), TepaliIcon::plus,
                               QStringLiteral("nombre-comanda-cobro"), ButtonVariant::text)) {
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(Space::s);
    m_row->addWidget(m_icon);
    m_name->setObjectName(QStringLiteral("nombre-comanda-texto"));
    TepaliTheme::setTextStyle(m_name,
                              {textFont(TextRole::lineHeavy), QColor::fromRgba(TepaliColors::kBrandPurple)});
    m_row->addWidget(m_name, 1);
    connect(m_edit, &QPushButton::clicked, this, &TakeAwayLine::editAsked);
    m_row->addWidget(m_edit);
    // Must stay the last item of the row, since showDraft finds it by position.
    m_row->addStretch(0);
}

void TakeAwayLine::showDraft(const PaymentDraft& draft) {
    const std::optional<QString>& name = draft.takeAwayName();
    setObjectName(name ? QStringLiteral("nombre-comanda-elegido") : QString());
    // Without a name the label keeps its old text, which is hidden below.
    if (name) {
        m_name->setText(QStringLiteral("Para: ") + *name);
    }
    showPart(m_icon, name.has_value());
    showPart(m_name, name.has_value());
    // Without a name the button stands alone at the left, with its icon; with one, at the right.
    m_row->setStretch(m_row->count() - 1, name ? 0 : 1);
    m_edit->setText(name ? QStringLiteral("Cambiar") : QStringLiteral("Nombre para la comanda"));
    m_edit->setIcon(name ? QIcon()
                         : iconOf(TepaliIcon::plus, 18, QColor::fromRgba(TepaliColors::kBrandPurple)));
}

} // namespace tepali
