/*
 * Turns the JSON of an order placed by link into a DeliveryOrder, and builds the texts and links
 * shown for it. Reading is tolerant for most fields: absent details become none, an empty text or
 * a default, while a missing id or a wrongly typed code stops the read. The answer to an action on
 * an order is read through InboxAnswer, and problem() turns its state into a Spanish message.
 */
#include "tepali_core/inbox/delivery_order.h"

#include <algorithm>
#include <utility>

#include <QLocale>

#include "tepali_core/inbox/inbox_record.h"
#include "tepali_core/release/build_settings.h"

namespace tepali {
namespace {

constexpr JsonRecord kLinkOrder = inboxRecord("un pedido por enlace");

/// The value under `key` by code; none when absent, null or unknown; a value that is not a text fails.
template <typename Enum> std::optional<Enum> strictCode(const JsonFields& order, std::string_view key) {
    const auto code = order.optionalText(key);
    return code ? tryFromCode<Enum>(*code) : std::nullopt;
}

std::optional<DeliveryLocation> locationOf(const JsonFields& order) {
    // A position that is absent or incomplete is dropped without failing the order, which can
    // still be served by its address.
    const Json* location = order.find("ubicacion");
    if (location == nullptr || !location->is_object()) {
        return std::nullopt;
    }
    const auto lat = location->find("lat");
    const auto lng = location->find("lng");
    // The end checks must come before the type checks, because an end iterator cannot be
    // dereferenced.
    if (lat == location->end() || lng == location->end() || !lat->is_number() || !lng->is_number()) {
        return std::nullopt;
    }
    return DeliveryLocation(lat->get<double>(), lng->get<double>());
}

QString numberOf(const JsonFields& order, const Json& object) {
    const Json* value = order.find("numero");
    // An integer such as 57 becomes the text "57". Other values go through the lenient text
    // reader, and an empty text stands for no number.
    if (value != nullptr && value->is_number_integer()) {
        return QString::fromStdString(value->dump());
    }
    return lenientTrimmed(object, "numero").value_or(QString());
}

// A coordinate cut, not rounded, to six decimals. The cut is made on the shortest decimal text that
// reads back as the same number, so that -12.046374 is not cut to -12.046373 through its binary
// approximation.
QString sixDecimals(double degrees) {
    constexpr qsizetype kDecimals = 6;
    // The 'f' format keeps tiny values out of exponent notation, which the cut by position below
    // could not handle.
    QString text = QString::number(degrees, 'f', QLocale::FloatingPointShortest);
    // A whole number has no point in its shortest form, so one is added for the cut and the
    // padding: -12 becomes "-12." and then "-12.000000".
    if (!text.contains(u'.')) {
        text += u'.';
    }
    // For -12.046374 the point is at index 3, so the length is 3 + 1 + 6 = 10. Shorter texts are
    // filled with zeros, as -12.5 to "-12.500000".
    const qsizetype length = text.indexOf(u'.') + 1 + kDecimals;
    text = text.left(length).leftJustified(length, u'0');
    // A small negative such as -0.0000001 is cut to "-0.000000"; the sign is removed so that zero
    // has a single form.
    const bool zero =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u'0' || c == u'.' || c == u'-'; });
    return zero ? text.remove(u'-') : text;
}

} // namespace

DeliveryLocation::DeliveryLocation(double latitude, double longitude)
    : m_latitude(latitude)
    , m_longitude(longitude) {}

QString DeliveryLocation::mapUrl() const {
    return BuildSettings::mapSearch() + QStringLiteral("/?q=") + sixDecimals(m_latitude) + u',' +
           sixDecimals(m_longitude);
}

DeliveryOrder::DeliveryOrder(Fields fields)
    : m(std::move(fields)) {}

DeliveryOrder DeliveryOrder::fromJson(const Json& object, const Clock& clock) {
    const JsonFields order(object, kLinkOrder);
    Fields fields;
    fields.id = order.requiredText("id");
    fields.number = numberOf(order, object);
    // A missing or unknown status reads as expired, so an order in a state this code does not know
    // is not taken for a pending one.
    fields.status = strictCode<DeliveryStatus>(order, "estado").value_or(DeliveryStatus::expired);
    // Only an explicit pickup code gives pickup; absent and unknown codes both fall back to
    // delivery. Payment, in contrast, stays none when it is not understood.
    fields.fulfillment = strictCode<DeliveryFulfillment>(order, "entrega") == DeliveryFulfillment::pickup
                             ? DeliveryFulfillment::pickup
                             : DeliveryFulfillment::delivery;
    fields.payment = strictCode<DeliveryPayment>(order, "pago");
    fields.total = lenientCents(object, "total_cents");
    if (const Json* lines = order.list("productos")) {
        for (const Json& line : *lines) {
            // Entries that are not objects are skipped, so the order may hold fewer lines than the
            // list.
            if (line.is_object()) {
                fields.lines.append(QrOrderLine::fromJson(line));
            }
        }
    }
    fields.customer = lenientTrimmed(object, "cliente").value_or(QStringLiteral("Cliente"));
    fields.phone = lenientTrimmed(object, "celular").value_or(QString());
    fields.address = lenientTrimmed(object, "direccion");
    fields.reference = lenientTrimmed(object, "referencia");
    fields.location = locationOf(order);
    fields.note = lenientTrimmed(object, "nota");
    fields.date = lenientLocalTime(object, "fecha").value_or(clock.now());
    fields.seenAt = lenientLocalTime(object, "visto_en");
    fields.seenBy = lenientTrimmed(object, "visto_por");
    fields.seenDevice = lenientTrimmed(object, "visto_equipo");
    fields.loadedAt = lenientLocalTime(object, "cargado_en");
    fields.loadedBy = lenientTrimmed(object, "cargado_por");
    fields.loadedDevice = lenientTrimmed(object, "cargado_equipo");
    return DeliveryOrder(std::move(fields));
}

QString DeliveryOrder::label() const {
    return labelOf(m.fulfillment) + u' ' + m.number + QStringLiteral(" · ") + m.customer;
}

QString DeliveryOrder::place() const {
    return labelOf(m.fulfillment) + QStringLiteral(" · ") + m.customer;
}

int DeliveryOrder::itemCount() const {
    return itemCountOf(m.lines);
}

QString DeliveryOrder::phoneText() const {
    if (m.phone.size() != 9) {
        return m.phone;
    }
    return m.phone.left(3) + u' ' + m.phone.mid(3, 3) + u' ' + m.phone.mid(6);
}

QString DeliveryOrder::whatsappPhone() const {
    // The length decides: a number already carrying 51 before its nine digits has 11 characters
    // and does not get the prefix twice.
    return m.phone.size() == 9 ? QStringLiteral("51") + m.phone : m.phone;
}

DeliveryAnswer::DeliveryAnswer(InboxAnswer answer)
    : InboxAnswer(std::move(answer)) {}

DeliveryAnswer DeliveryAnswer::fromJson(const Json& object) {
    return DeliveryAnswer(InboxAnswer::fromJson(object));
}

QString DeliveryAnswer::problem() const {
    // `this->` is required, since within its own initialiser `who` already names the local
    // variable and not the method.
    const QString who = this->who();
    const QString& state = this->state();
    // The state is compared as text because "cargado" is not among the DeliveryStatus codes.
    if (state == u"cargado") {
        return who + QStringLiteral(" lo está cobrando");
    }
    if (state == u"accepted") {
        return who + QStringLiteral(" ya registró este pedido");
    }
    if (state == u"rejected") {
        return who + QStringLiteral(" ya descartó este pedido");
    }
    if (state == u"expired") {
        return QStringLiteral("El pedido venció (pasaron 6 horas)");
    }
    // Reached by any state not named above, "pending" included.
    return QStringLiteral("No se pudo completar con este pedido");
}

} // namespace tepali
