/*
 * Subscribes one counter to the change signal of the model and of four of its parts, so that a
 * test can tell which of them a change reached.
 */
#include "apps/tepali_pos/data/testing/working_set_listeners.h"

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"

namespace tepali::test {

WorkingSetListeners::WorkingSetListeners(PosData& model) {
    // The name is kept as a bare pointer, so it must be a string literal. The first signal creates
    // the entry at 0 and raises it to 1.
    const auto count = [this](const char* who) { return [this, who] { ++heard[QString::fromUtf8(who)]; }; };
    QObject::connect(&model.cash(), &PosCash::changed, &m_listening, count("caja"));
    QObject::connect(&model.tickets(), &PosTickets::changed, &m_listening, count("cuentas"));
    QObject::connect(&model.kitchen(), &PosKitchen::changed, &m_listening, count("cocina"));
    QObject::connect(&model, &PosData::changed, &m_listening, count("modelo"));
    QObject::connect(&model.business(), &PosBusiness::changed, &m_listening, count("respuestas"));
}

} // namespace tepali::test
