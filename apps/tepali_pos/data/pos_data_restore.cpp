/*
 * Replaces the held order counter with a given one, notifying nobody.
 */
#include "apps/tepali_pos/data/pos_data.h"

#include <utility>

namespace tepali {

void PosData::restoreOrderCounter(OrderNumberCounter counter) {
    m_orderCounter = std::move(counter);
}

} // namespace tepali
