#pragma once

#include "tepali_core/sale/ticket.h"

namespace tepali {
class PosData;
class TicketEditor;
} // namespace tepali

namespace tepali::test {

/// The editor of `model` with `ticket` under edit, for the parts of the sale drawn without their screen.
TicketEditor& editing(PosData& model, Ticket ticket);

} // namespace tepali::test
