/*
 * Stacks the parts that settle how a bill is paid and shows those the draft calls for. `showDraft`
 * first works out the visibility and then passes the draft down to the parts. The section has no
 * signals of its own: taps come from the tiles, the split controls and the lines, reached through
 * the accessors.
 */
#include "apps/tepali_pos/checkout/parts/payment_section.h"

#include <QLabel>
#include <QVBoxLayout>

#include "apps/tepali_pos/checkout/parts/method_tiles.h"
#include "apps/tepali_pos/checkout/parts/payment_lines.h"
#include "apps/tepali_pos/checkout/parts/section_label.h"
#include "apps/tepali_pos/checkout/parts/shown_part.h"
#include "apps/tepali_pos/checkout/parts/split_controls.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

PaymentSection::PaymentSection(const QList<PaymentMethod>& methods, bool wide, QWidget* parent)
    : QWidget(parent)
    , m_nothingDue(tepali::label(QStringLiteral("El descuento cubre toda la cuenta: no hay nada que cobrar."),
                                 TextRole::lineMedium, Tone::muted))
    , m_heading(sectionLabel(QStringLiteral("Cómo paga")))
    , m_tiles(new MethodTiles(methods, wide))
    , m_split(new SplitControls)
    , m_lines(new PaymentLines) {
    setObjectName(QStringLiteral("como-paga"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Space::s);
    m_nothingDue->setWordWrap(true);
    m_nothingDue->setContentsMargins(0, Space::l, 0, 0);
    // The order here is the order on screen. The casts give the list one element type, which the
    // loop needs to deduce it.
    for (QWidget* part : {static_cast<QWidget*>(m_nothingDue), m_heading, static_cast<QWidget*>(m_tiles),
                          static_cast<QWidget*>(m_split), static_cast<QWidget*>(m_lines)}) {
        layout->addWidget(part);
    }
    if (!wide) {
        m_paid = new PaidLine;
        layout->addWidget(m_paid);
    }
}

void PaymentSection::showDraft(const PaymentDraft& draft) {
    const bool due = !draft.nothingDue();
    // Both this and `taken` ask for an amount due, so a discount that covers the bill hides a
    // split or payments the draft may still hold.
    const bool split = due && draft.split() != BillSplit::none;
    const bool taken = due && !draft.taken().isEmpty();
    showPart(m_nothingDue, !due);
    showPart(m_heading, due);
    showPart(m_tiles, due);
    showPart(m_split, split);
    showPart(m_lines, taken);
    // The parts are updated even while hidden, so that none reappears with an earlier draft's
    // contents; an emptied payment list also drops its lines here.
    m_tiles->showDraft(draft);
    m_split->showDraft(draft);
    m_lines->showDraft(draft);
    // Null in the wide layout, where the line is not made.
    if (m_paid) {
        m_paid->showDraft(draft);
        showPart(m_paid, taken);
    }
}

} // namespace tepali
