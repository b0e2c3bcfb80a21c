/*
 * Records the model's one-time signals by appending each text or notice to a list, or by counting
 * when the signal carries nothing. Signals sent before construction are missed.
 */
#include "apps/tepali_pos/data/testing/one_time_events.h"

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"

namespace tepali::test {

// Each connection uses `m_listening` as its context, so destroying that object cuts them all. The
// lambdas hold `this`, so the recorder must stay where it was made.
OneTimeEvents::OneTimeEvents(PosData& model) {
    QObject::connect(&model.kitchen(), &PosKitchen::kitchenNotice, &m_listening,
                     [this](const QString& text) { kitchenNotices.append(text); });
    QObject::connect(&model.printers(), &PosPrinters::printProblem, &m_listening,
                     [this](const QString& text) { printProblems.append(text); });
    QObject::connect(&model.inbox(), &OrderInbox::deliveryNotice, &m_listening,
                     [this](const QString& text) { deliveryNotices.append(text); });
    QObject::connect(&model.tickets(), &PosTickets::goHomeAsked, &m_listening, [this] { ++goHomeAsks; });
    // A replacement without a notice is still appended, as nullopt, so the list's length equals
    // the number of replacements.
    QObject::connect(&model.tickets().editor(), &TicketEditor::ticketReplaced, &m_listening,
                     [this](const std::optional<QString>& notice) { ticketReplacements.append(notice); });
}

} // namespace tepali::test
