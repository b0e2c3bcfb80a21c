/*
 * Moves the given ticket into the editor the model already holds and returns that same editor, so
 * later edits reach the model itself.
 */
#include "apps/tepali_pos/sale/testing/ticket_under_edit.h"

#include <utility>

#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"

namespace tepali::test {

TicketEditor& editing(PosData& model, Ticket ticket) {
    TicketEditor& editor = model.tickets().editor();
    editor.setTicket(std::move(ticket));
    return editor;
}

} // namespace tepali::test
