/*
 * Answers document lookups from two fixed samples, without any network call, so both a found and a
 * not-found result can be shown.
 */
#include "apps/tepali_pos/data/demo_pos_data.h"

#include <utility>

namespace tepali {

QCoro::Task<DocumentLookup> DemoPosData::lookupDocumentOnline(CustomerDocType docType, QString number) {
    // The comparison is exact and looks at the number alone, so a stray space means not found. The
    // snapshot takes its type from the sample, not from docType.
    if (number == u"20543812961") {
        co_return DocumentLookup::foundPerson(CustomerSnapshot(CustomerDocType::ruc, number,
                                                               QStringLiteral("DISTRIBUIDORA EJEMPLO S.A.C."),
                                                               QStringLiteral("Jr. Ejemplo 456, Lima")),
                                              std::nullopt, false);
    }
    if (number == u"41872603") {
        co_return DocumentLookup::foundPerson(
            CustomerSnapshot(CustomerDocType::dni, number, QStringLiteral("LUIS EJEMPLO QUISPE")), std::nullopt,
            false);
    }
    // An unknown number is an ordinary answer and not an exception; docType serves here to name
    // the document in the text.
    co_return DocumentLookup::notFound(QStringLiteral("No se encontró el ") + labelOf(docType) +
                                       QStringLiteral(" ") + number +
                                       QStringLiteral(": escribe los datos a mano"));
}

} // namespace tepali
