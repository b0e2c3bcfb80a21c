/*
 * Shows the total to charge and, while something is due, the cash received, the change and what
 * was already paid. The head is built here but stays out of this widget's own layout: the owner
 * fetches it with head() and must place it, which also gives it a parent. showDraft passes the
 * draft's values to the parts and decides which of them are visible.
 */
#include "apps/tepali_pos/checkout/parts/summary_amounts.h"

#include <QVBoxLayout>

#include "apps/tepali_pos/checkout/parts/amount_line.h"
#include "apps/tepali_pos/checkout/parts/change_box.h"
#include "apps/tepali_pos/checkout/parts/discount_lines.h"
#include "apps/tepali_pos/checkout/parts/payment_lines.h"
#include "apps/tepali_pos/checkout/parts/shown_part.h"
#include "apps/tepali_pos/common/fitting_label.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/kept_room.h"

namespace tepali {

namespace {

QVBoxLayout* summaryColumn(QWidget* widget) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Space::xs + Space::xxs);
    return layout;
}

} // namespace

SummaryAmounts::SummaryAmounts(Money total, bool discountsOffered, QWidget* parent)
    : QWidget(parent)
    , m_head(new QWidget)
    , m_due(new FittingLabel(QString(), TextRole::totalHuge, Tone::neutral, Qt::AlignLeft))
    , m_discount(new DiscountLines(total, discountsOffered))
    , m_figures(new QWidget)
    , m_received(new AmountLine)
    , m_change(new ChangeBox(true))
    , m_paid(new PaidLine) {
    QVBoxLayout* head = summaryColumn(m_head);
    head->addWidget(tepali::label(QStringLiteral("Total a cobrar"), TextRole::bodyStrong, Tone::muted));
    m_due->setObjectName(QStringLiteral("total-a-cobrar"));
    head->addWidget(m_due);
    QVBoxLayout* layout = summaryColumn(this);
    layout->addWidget(m_discount);
    QVBoxLayout* figures = summaryColumn(m_figures);
    // The casts give the braced list a single element type, without which the loop could not
    // deduce one.
    for (QWidget* part : {static_cast<QWidget*>(m_received), static_cast<QWidget*>(m_change),
                          static_cast<QWidget*>(m_paid)}) {
        keepRoomWhenHidden(part);
        figures->addWidget(part);
    }
    layout->addWidget(m_figures);
}

void SummaryAmounts::showDraft(const PaymentDraft& draft) {
    m_due->showText(draft.due().format());
    m_discount->showDraft(draft);
    // m_figures was not given kept room itself, so with nothing due its three parts and the room
    // they keep go together. The early return then leaves their old values unseen until something
    // is due again.
    showPart(m_figures, !draft.nothingDue());
    if (draft.nothingDue()) {
        return;
    }
    // With no cash amount entered yet, the line reads as zero.
    m_received->showLine(QStringLiteral("Recibido"), draft.received().value_or(Money::zero).format());
    showPart(m_received, draft.showsReceivedLine());
    m_change->showChange(draft.change());
    showPart(m_change, draft.takesCash());
    m_paid->showDraft(draft);
    showPart(m_paid, !draft.taken().isEmpty());
}

} // namespace tepali
