#include <cmath>
#include <limits>

#include "tepali_core/base/errors.h"
#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/base/time_text.h"

// The JSON form of kitchen orders: the one form the store, the backend, the kitchen link and print
// jobs share, so key order and reading rules must not drift.

namespace tepali {
namespace {

const Json nullJson;

const Json& field(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullJson : *it;
}

Json optionalTextJson(const std::optional<QString>& text) {
    return text ? Json(*text) : Json(nullptr);
}

Json optionalTimeJson(const std::optional<QDateTime>& time) {
    return time ? Json(isoUtcText(*time)) : Json(nullptr);
}

JsonTypeError wrongKind(const char* key, const char* record) {
    return JsonTypeError(QStringLiteral("Valor no válido en «") + QString::fromUtf8(key) +
                         QStringLiteral("» de ") + QString::fromUtf8(record));
}

/// A required text; a format error names the key when it is missing or not text.
QString requiredText(const Json& object, const char* key) {
    const Json& value = field(object, key);
    if (!value.is_string()) {
        throw FormatError(QStringLiteral("Falta «") + QString::fromUtf8(key) +
                          QStringLiteral("» en una comanda"));
    }
    return textOf(value);
}

/// A text or null (missing counts as null); another kind is a type error.
std::optional<QString> nullableText(const Json& object, const char* key, const char* record) {
    const Json& value = field(object, key);
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_string()) {
        throw wrongKind(key, record);
    }
    return textOf(value);
}

/// A time text; anything else, or a text that is not a time, reads as no time.
std::optional<QDateTime> lenientTime(const Json& object, const char* key) {
    const Json& value = field(object, key);
    return value.is_string() ? parseIsoTime(textOf(value)) : std::nullopt;
}

int wholeQuantity(const Json& value) {
    if (value.is_number_unsigned()) {
        if (value.get<quint64>() <= quint64(std::numeric_limits<int>::max())) {
            return int(value.get<quint64>());
        }
    } else if (value.is_number_integer()) {
        const auto quantity = value.get<qint64>();
        if (quantity >= std::numeric_limits<int>::min() && quantity <= std::numeric_limits<int>::max()) {
            return int(quantity);
        }
    } else if (value.is_number_float()) {
        const double quantity = std::trunc(value.get<double>());
        if (quantity >= std::numeric_limits<int>::min() && quantity <= std::numeric_limits<int>::max()) {
            return int(quantity);
        }
    }
    throw wrongKind("quantity", "un ítem de comanda");
}

} // namespace

Json KitchenItem::toJson() const {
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
    if (m.categoryId) {
        json["category_id"] = *m.categoryId;
    }
    return json;
}

KitchenItem KitchenItem::fromJson(const Json& json) {
    static constexpr const char* record = "un ítem de comanda";
    if (!json.is_object()) {
        throw JsonTypeError(QStringLiteral("Un ítem de comanda no es un objeto"));
    }
    Fields fields;
    for (const char* key : {"id", "name"}) {
        if (!field(json, key).is_string()) {
            throw wrongKind(key, record);
        }
    }
    fields.id = textOf(json.at("id"));
    fields.name = textOf(json.at("name"));
    fields.quantity = wholeQuantity(field(json, "quantity"));
    const Json& options = field(json, "options");
    if (!options.is_null() && !options.is_array()) {
        throw wrongKind("options", record);
    }
    for (const Json& option : options.is_array() ? options : Json::array()) {
        fields.options.append(textOf(option));
    }
    fields.note = nullableText(json, "note", record);
    fields.voided = field(json, "voided") == Json(true);
    if (const Json& category = field(json, "category_id"); category.is_string()) {
        fields.categoryId = textOf(category);
    }
    return KitchenItem(std::move(fields));
}

Json KitchenOrder::toJson() const {
    Json json = Json::object();
    json["id"] = m.id;
    json["ticket_id"] = m.ticketId;
    json["device_id"] = optionalTextJson(m.deviceId);
    json["order_number"] = m.orderNumber;
    json["mode"] = m.mode == ServiceMode::takeAway ? "take_away" : "dine_in";
    json["label"] = m.label;
    json["label_at"] = optionalTimeJson(m.labelAt);
    json["is_addition"] = m.isAddition;
    json["status"] = codeOf(m.status);
    json["items"] = Json::array();
    for (const KitchenItem& item : m.items) {
        json["items"].push_back(item.toJson());
    }
    json["sent_by"] = m.sentBy;
    json["sent_by_name"] = optionalTextJson(m.sentByName);
    json["sent_at"] = isoUtcText(m.sentAt);
    json["status_by"] = optionalTextJson(m.statusBy);
    json["preparing_at"] = optionalTimeJson(m.preparingAt);
    json["ready_at"] = optionalTimeJson(m.readyAt);
    return json;
}

KitchenOrder KitchenOrder::fromJson(const Json& json) {
    static constexpr const char* record = "una comanda";
    const Json& object = json.is_object() ? json : nullJson;
    Fields fields;
    fields.id = requiredText(object, "id");
    fields.ticketId = requiredText(object, "ticket_id");
    fields.deviceId = nullableText(object, "device_id", record);
    fields.orderNumber = nullableText(object, "order_number", record).value_or(QString());
    if (const auto mode = nullableText(object, "mode", record)) {
        fields.mode = fromCode<ServiceMode>(*mode);
    }
    fields.label = nullableText(object, "label", record).value_or(QString());
    fields.labelAt = lenientTime(object, "label_at");
    fields.isAddition = field(object, "is_addition") == Json(true);
    if (const auto status = nullableText(object, "status", record)) {
        fields.status = fromCode<KitchenStatus>(*status);
    }
    const Json& items = field(object, "items");
    if (!items.is_null() && !items.is_array()) {
        throw wrongKind("items", record);
    }
    for (const Json& item : items.is_array() ? items : Json::array()) {
        fields.items.append(KitchenItem::fromJson(item));
    }
    fields.sentBy = requiredText(object, "sent_by");
    fields.sentByName = nullableText(object, "sent_by_name", record);
    const Json& sentAt = field(object, "sent_at");
    const auto sentTime = sentAt.is_string() ? parseIsoTime(textOf(sentAt)) : std::nullopt;
    if (!sentTime) {
        throw FormatError(QStringLiteral("Falta «sent_at» en una comanda"));
    }
    fields.sentAt = *sentTime;
    fields.statusBy = nullableText(object, "status_by", record);
    fields.preparingAt = lenientTime(object, "preparing_at");
    fields.readyAt = lenientTime(object, "ready_at");
    return KitchenOrder(std::move(fields));
}

} // namespace tepali
