/*
 * Reads guests' orders from JSON, turns their lines into ticket lines and words the refusals of
 * actions on them. An order reads its lines through the line reader, which in turn reads the
 * chosen options, so an error raised in a nested object ends the whole reading. Strict keys go
 * through JsonFields and raise a format error; lenient ones fall back or stay empty. The answer
 * classes read the reply to an action and pick the sentence to show from its state.
 */
#include "tepali_core/inbox/qr_order.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "tepali_core/base/json_fields.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/inbox/inbox_record.h"

namespace tepali {
namespace {

constexpr JsonRecord kLine = inboxRecord("una línea de pedido");
constexpr JsonRecord kQrOrder = inboxRecord("un pedido QR");

// A guest's line never takes stock back nor lowers the bill: at least one of it, never below zero.
constexpr WholeRange kQuantityRange{1, std::numeric_limits<int>::max()};
constexpr WholeRange kPriceRange{0, std::numeric_limits<qint64>::max()};

/// A required number with its fraction dropped, in `range`.
qint64 requiredNumber(const JsonFields& fields, std::string_view key, WholeRange range) {
    const auto number = fields.number(key, range, Fraction::truncated);
    if (!number) {
        // Relies on missing() raising the format error: if it returned, the line below would
        // dereference an empty optional.
        fields.missing(key);
    }
    return *number;
}

} // namespace

int itemCountOf(const QList<QrOrderLine>& lines) {
    qint64 count = 0;
    for (const QrOrderLine& line : lines) {
        // Added in 64 bits and clamped at each step, so with the positive quantities the reader
        // admits the sum cannot overflow and the cast below fits: 2147483647 plus 5 stays
        // 2147483647.
        count = std::min(count + line.quantity(), qint64(std::numeric_limits<int>::max()));
    }
    return int(count);
}

QrOrderLine::QrOrderLine(Fields fields)
    : m(std::move(fields)) {}

QrOrderLine QrOrderLine::fromJson(const Json& object) {
    const JsonFields line(object, kLine);
    Fields fields;
    fields.productId = line.requiredText("producto_id");
    fields.name = line.requiredText("nombre");
    // kQuantityRange ends at the largest int, so this narrowing loses nothing.
    fields.quantity = int(requiredNumber(line, "cantidad", kQuantityRange));
    fields.unitPrice = Money(requiredNumber(line, "precio_cents", kPriceRange));
    fields.note = line.optionalTrimmed("nota");
    // An absent "opciones" gives null and leaves the options empty; elements that are not objects
    // are skipped.
    if (const Json* options = line.list("opciones")) {
        for (const Json& option : *options) {
            if (option.is_object()) {
                fields.options.append(SelectedOption::fromJson(option));
            }
        }
    }
    return QrOrderLine(std::move(fields));
}

// The price of one unit, not multiplied by the quantity: 2500 with extras of 300 and 0 gives 2800.
Money QrOrderLine::unitTotal() const {
    Money total = m.unitPrice;
    for (const SelectedOption& option : m.options) {
        total = total + option.extraPrice();
    }
    return total;
}

// Options Grande and Helado with the note "sin azúcar" give "Grande · Helado · «sin azúcar»".
QString QrOrderLine::detail() const {
    QStringList parts;
    for (const SelectedOption& option : m.options) {
        parts.append(option.optionName());
    }
    if (m.note) {
        parts.append(u'«' + *m.note + u'»');
    }
    return parts.join(QStringLiteral(" · "));
}

TicketItem QrOrderLine::toTicketItem(const QString& id, const QString& addedBy,
                                     const Product* product) const {
    // With a null product nothing is checked, so a caller must pass the catalogue entry to have an
    // unsellable one refused.
    if (product != nullptr && !product->isSellable()) {
        throw ProductNotSellableException(product->name());
    }
    TicketItem::Fields fields;
    fields.id = id;
    fields.productId = m.productId;
    fields.name = m.name;
    // Price and name come from the order, not from the catalogue product. The extras are not added
    // in here, since they travel with the options in `selections`.
    fields.unitPrice = m.unitPrice;
    fields.quantity = m.quantity;
    fields.selections = m.options;
    fields.note = m.note;
    fields.status = ItemStatus::pending;
    fields.addedBy = addedBy;
    return TicketItem(std::move(fields));
}

QrOrder::QrOrder(Fields fields)
    : m(std::move(fields)) {}

QrOrder QrOrder::fromJson(const Json& object, const Clock& clock) {
    const JsonFields order(object, kQrOrder);
    Fields fields;
    fields.id = order.requiredText("id");
    fields.tableId = order.requiredText("mesa_id");
    fields.table = lenientTrimmed(object, "mesa").value_or(QStringLiteral("Mesa"));
    fields.area = lenientTrimmed(object, "salon");
    fields.customer = lenientTrimmed(object, "cliente");
    fields.note = order.optionalTrimmed("nota");
    if (const Json* lines = order.list("productos")) {
        for (const Json& line : *lines) {
            if (line.is_object()) {
                fields.lines.append(QrOrderLine::fromJson(line));
            }
        }
    }
    // Taken from the key and not recomputed from the lines, so the two may differ; an absent key
    // reads as zero.
    fields.total = Money(order.number("total_cents", {}, Fraction::truncated).value_or(0));
    // A date of another type fails; a text that is not a time falls back to now.
    order.optionalText("fecha");
    fields.date = lenientLocalTime(object, "fecha").value_or(clock.now());
    return QrOrder(std::move(fields));
}

int QrOrder::itemCount() const {
    return itemCountOf(m.lines);
}

QString QrOrder::place() const {
    return m.area ? m.table + QStringLiteral(" · ") + *m.area : m.table;
}

InboxAnswer::InboxAnswer(bool ok, QString state, std::optional<QString> worker, std::optional<QString> device)
    : m_ok(ok)
    , m_state(std::move(state))
    , m_worker(std::move(worker))
    , m_device(std::move(device)) {}

InboxAnswer InboxAnswer::fromJson(const Json& object) {
    // An absent "estado" becomes empty text, which matches no state in problem() and so leads to
    // its last sentence.
    return InboxAnswer(optionalBool(object, "ok").value_or(false),
                       exactText(object, "estado").value_or(QString()), lenientTrimmed(object, "trabajador"),
                       lenientTrimmed(object, "equipo"));
}

QString InboxAnswer::who() const {
    QString who = m_worker.value_or(QStringLiteral("Otro trabajador"));
    if (m_device) {
        who += QStringLiteral(" (") + *m_device + u')';
    }
    return who;
}

QrAnswer::QrAnswer(InboxAnswer answer)
    : InboxAnswer(std::move(answer)) {}

QrAnswer QrAnswer::fromJson(const Json& object) {
    return QrAnswer(InboxAnswer::fromJson(object));
}

// Does not look at ok(), so an action that was done would also get a refusal; check ok() before
// showing this text.
QString QrAnswer::problem() const {
    const QString who = this->who();
    const QString& state = this->state();
    if (state == u"bloqueada") {
        return who +
               QStringLiteral(
                   " está editando la cuenta de esta mesa: espera a que la suelte e inténtalo otra vez");
    }
    if (state == u"accepted") {
        return who + QStringLiteral(" ya aceptó este pedido");
    }
    if (state == u"rejected") {
        return who + QStringLiteral(" ya rechazó este pedido");
    }
    // Time ended the order, not a worker, so `who` is left out even if the answer names one.
    if (state == u"expired") {
        return QStringLiteral("El pedido venció: pasaron más de 20 minutos sin respuesta");
    }
    return QStringLiteral("No se pudo responder el pedido");
}

} // namespace tepali
