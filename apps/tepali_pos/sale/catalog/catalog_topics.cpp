/*
 * Binds the catalogue's topics to parts of the model, which must outlive them.
 */
#include "apps/tepali_pos/sale/catalog/catalog_topics.h"

#include "apps/tepali_pos/data/pos_data.h"

namespace tepali {

CatalogTopics catalogTopicsOf(PosData& model) {
    return {model.business(), model.catalogue(), model.cash(), model.printers(), model.tickets()};
}

} // namespace tepali
