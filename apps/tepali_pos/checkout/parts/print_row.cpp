/*
 * Pairs a switch with a text naming what will be printed, both set from the draft; only a change
 * made on the switch itself goes out as `printToggled`.
 */
#include "apps/tepali_pos/checkout/parts/print_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/widgets/tepali_switch.h"

namespace tepali {

PrintRow::PrintRow(QWidget* parent)
    : QWidget(parent)
    , m_text(tepali::label(QString(), TextRole::bodySemi))
    , m_toggle(new TepaliSwitch) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, Space::s + Space::xxs, 0, 0);
    layout->setSpacing(Space::s + Space::xxs);
    layout->addWidget(new IconView(TepaliIcon::print, 20, QColor::fromRgba(TepaliColors::kMuted)));
    layout->addWidget(m_text, 1);
    m_toggle->setObjectName(QStringLiteral("imprimir-recibo"));
    m_text->setBuddy(m_toggle);
    connect(m_toggle, &TepaliSwitch::toggled, this, &PrintRow::printToggled);
    layout->addWidget(m_toggle);
}

void PrintRow::showDraft(const PaymentDraft& draft) {
    // The draft's kind counts only where documents are offered; otherwise the text says "recibo"
    // whatever the kind. The other labels are lowered because they follow "Imprimir".
    const bool note = !draft.offersDocuments() || draft.kind() == SaleDocumentKind::saleNote;
    const QString label = note ? QStringLiteral("Imprimir recibo")
                               : QStringLiteral("Imprimir ") + labelOf(draft.kind()).toLower();
    m_text->setText(label);
    m_toggle->setAccessibleName(label);
    // Without the blocker, `setChecked` would emit `toggled` and a mere update would go out as the
    // cashier's choice. It lasts to the end of the method, so it has to stand before the call.
    const QSignalBlocker quiet(m_toggle);
    m_toggle->setChecked(draft.printReceipt());
}

} // namespace tepali
