#pragma once

namespace tepali {

class PosBusiness;
class PosCash;
class PosCatalogue;
class PosData;
class PosPrinters;
class PosTickets;

/// What the catalogue shows of the model: the business's products and categories, the quick tabs, whether
/// the cash is open, whether the drawer may be fired, and the tables taken; it is drawn again on a
/// change of any of them. All of them outlive the catalogue.
struct CatalogTopics {
    const PosBusiness& business;
    PosCatalogue& catalogue;
    const PosCash& cash;
    PosPrinters& printers;
    const PosTickets& tickets;
};

/// The catalogue's topics of `model`.
CatalogTopics catalogTopicsOf(PosData& model);

} // namespace tepali
