/*
 * Converts kitchen orders and their lines to JSON and back. Writing walks the fields of an order
 * and nests one object per line; reading fills a Fields value that starts with its defaults, then
 * builds the order from it. Identity, sender and send time are required, while other order fields
 * fall back to none, an empty text or the default. The toJson() and fromJson() members at the end
 * only forward to these functions, so both entries share one form.
 */
#include "tepali_core/kitchen/kitchen_json.h"

#include <limits>
#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"
#include "tepali_core/base/time_text.h"

namespace tepali {
namespace {

constexpr const char* kInvalid = "Valor no válido en «%1» de %2";
// A field missing from an order has its own text and a format error, whereas an item uses the type
// error and the same text for both.
constexpr JsonRecord kOrder{"una comanda", JsonErrorKind::format, "Falta «%1» en %2", JsonErrorKind::type,
                            kInvalid};
constexpr JsonRecord kItem{"un ítem de comanda", JsonErrorKind::type, kInvalid, JsonErrorKind::type,
                           kInvalid};

// An absent value is written as an explicit null, so the key is present either way.
Json optionalTextJson(const std::optional<QString>& text) {
    return text ? Json(*text) : Json(nullptr);
}

Json optionalTimeJson(const std::optional<QDateTime>& time) {
    return time ? Json(isoUtcText(*time)) : Json(nullptr);
}

} // namespace

Json kitchenItemToJson(const KitchenItem& item) {
    const KitchenItem::Fields& m = item.fields();
    Json json = Json::object();
    json["id"] = m.id;
    json["name"] = m.name;
    json["quantity"] = m.quantity;
    json["options"] = Json::array();
    for (const QString& option : m.options) {
        json["options"].push_back(option);
    }
    json["note"] = optionalTextJson(m.note);
    json["voided"] = m.voided;
    // Unlike the note, an absent category leaves the key out altogether.
    if (m.categoryId) {
        json["category_id"] = *m.categoryId;
    }
    return json;
}

KitchenItem kitchenItemFromJson(const Json& json) {
    // The elements of a list can be any JSON value, so the shape is checked before fields are
    // looked up.
    if (!json.is_object()) {
        throw JsonTypeError(QStringLiteral("Un ítem de comanda no es un objeto"));
    }
    const JsonFields item(json, kItem);
    KitchenItem::Fields fields;
    fields.id = item.requiredText("id");
    fields.name = item.requiredText("name");
    // The range is that of int, so the narrowing below cannot lose digits. A fraction is cut off:
    // 2.7 becomes 2.
    const auto quantity = item.number(
        "quantity", {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}, Fraction::truncated);
    if (!quantity) {
        // This call must not return, because the quantity is dereferenced right after it.
        item.missing("quantity");
    }
    fields.quantity = int(*quantity);
    if (const Json* options = item.list("options")) {
        for (const Json& option : *options) {
            fields.options.append(textOf(option));
        }
    }
    fields.note = item.optionalText("note");
    fields.voided = isTrue(json, "voided");
    fields.categoryId = exactText(json, "category_id");
    return KitchenItem(std::move(fields));
}

Json kitchenOrderToJson(const KitchenOrder& order) {
    const KitchenOrder::Fields& m = order.fields();
    Json json = Json::object();
    json["id"] = m.id;
    json["ticket_id"] = m.ticketId;
    json["device_id"] = optionalTextJson(m.deviceId);
    json["order_number"] = m.orderNumber;
    // Any mode other than take-away is written as "dine_in".
    json["mode"] = m.mode == ServiceMode::takeAway ? "take_away" : "dine_in";
    json["label"] = m.label;
    json["label_at"] = optionalTimeJson(m.labelAt);
    json["is_addition"] = m.isAddition;
    json["status"] = codeOf(m.status);
    json["items"] = Json::array();
    // The array keeps the order of the lines, which is the order of the ticket.
    for (const KitchenItem& item : m.items) {
        json["items"].push_back(kitchenItemToJson(item));
    }
    json["sent_by"] = m.sentBy;
    json["sent_by_name"] = optionalTextJson(m.sentByName);
    json["sent_at"] = isoUtcText(m.sentAt);
    json["status_by"] = optionalTextJson(m.statusBy);
    json["preparing_at"] = optionalTimeJson(m.preparingAt);
    json["ready_at"] = optionalTimeJson(m.readyAt);
    return json;
}

KitchenOrder kitchenOrderFromJson(const Json& json) {
    const JsonFields order(json, kOrder);
    KitchenOrder::Fields fields;
    fields.id = order.requiredText("id");
    fields.ticketId = order.requiredText("ticket_id");
    fields.deviceId = order.optionalText("device_id");
    // An absent number becomes an empty text, the value that mergedWith() replaces with the other
    // copy's number.
    fields.orderNumber = order.optionalText("order_number").value_or(QString());
    // Without a mode the order stays dine-in, and without a status below it stays pending, as the
    // defaults of Fields set them.
    if (const auto mode = order.optionalText("mode")) {
        fields.mode = fromCode<ServiceMode>(*mode);
    }
    fields.label = order.optionalText("label").value_or(QString());
    // A label read without a time loses to a copy whose label has one.
    fields.labelAt = lenientTime(json, "label_at");
    fields.isAddition = isTrue(json, "is_addition");
    if (const auto status = order.optionalText("status")) {
        fields.status = fromCode<KitchenStatus>(*status);
    }
    // An absent list gives an order without lines, which isVoided() reports as voided.
    if (const Json* items = order.list("items")) {
        for (const Json& item : *items) {
            fields.items.append(kitchenItemFromJson(item));
        }
    }
    fields.sentBy = order.requiredText("sent_by");
    fields.sentByName = order.optionalText("sent_by_name");
    const auto sentAt = lenientTime(json, "sent_at");
    // The send time is the one time an order cannot lack; the label, preparing and ready times may
    // be none.
    if (!sentAt) {
        order.missing("sent_at");
    }
    fields.sentAt = *sentAt;
    fields.statusBy = order.optionalText("status_by");
    fields.preparingAt = lenientTime(json, "preparing_at");
    fields.readyAt = lenientTime(json, "ready_at");
    return KitchenOrder(std::move(fields));
}

Json KitchenItem::toJson() const {
    return kitchenItemToJson(*this);
}

KitchenItem KitchenItem::fromJson(const Json& json) {
    return kitchenItemFromJson(json);
}

Json KitchenOrder::toJson() const {
    return kitchenOrderToJson(*this);
}

KitchenOrder KitchenOrder::fromJson(const Json& json) {
    return kitchenOrderFromJson(json);
}

} // namespace tepali
