#pragma once

#include <array>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include "tepali_core/base/clock.h"
#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/json.h"
#include "tepali_core/base/money.h"
#include "tepali_core/inbox/qr_order.h"

namespace tepali {

/// Where a link order stands in the backend's inbox.
enum class DeliveryStatus { pending, accepted, rejected, expired };

template <> struct EnumTable<DeliveryStatus> {
    static constexpr std::array entries{
        CodedEntry<DeliveryStatus>{DeliveryStatus::pending, "pending"},
        CodedEntry<DeliveryStatus>{DeliveryStatus::accepted, "accepted"},
        CodedEntry<DeliveryStatus>{DeliveryStatus::rejected, "rejected"},
        CodedEntry<DeliveryStatus>{DeliveryStatus::expired, "expired"},
    };
};

/// Whether the customer wants the order brought or picks it up.
enum class DeliveryFulfillment { delivery, pickup };

template <> struct EnumTable<DeliveryFulfillment> {
    static constexpr std::array entries{
        LabelledEntry<DeliveryFulfillment>{DeliveryFulfillment::delivery, "delivery", "Delivery"},
        LabelledEntry<DeliveryFulfillment>{DeliveryFulfillment::pickup, "pickup", "Recojo"},
    };
};

/// How the customer says they will pay.
enum class DeliveryPayment { yape, transfer, cash };

template <> struct EnumTable<DeliveryPayment> {
    static constexpr std::array entries{
        LabelledEntry<DeliveryPayment>{DeliveryPayment::yape, "yape", "Yape"},
        LabelledEntry<DeliveryPayment>{DeliveryPayment::transfer, "transfer", "Plin o transferencia"},
        LabelledEntry<DeliveryPayment>{DeliveryPayment::cash, "cash", "Efectivo"},
    };
};

/// The customer's position, in degrees, as the chat link shared it.
class DeliveryLocation {
public:
    DeliveryLocation(double latitude, double longitude);

    double latitude() const { return m_latitude; }
    double longitude() const { return m_longitude; }

    /// The public map-search link: the map service's address, "/?q=", latitude and longitude cut
    /// (not rounded) to six decimals, joined by ",".
    QString mapUrl() const;

    bool operator==(const DeliveryLocation&) const = default;

private:
    double m_latitude;
    double m_longitude;
};

/// An order a customer placed through the chat link for delivery or pickup.
class DeliveryOrder {
public:
    struct Fields {
        QString id{};
        /// The number shown to the customer; empty when not given.
        QString number{};
        DeliveryStatus status = DeliveryStatus::expired;
        DeliveryFulfillment fulfillment = DeliveryFulfillment::delivery;
        std::optional<DeliveryPayment> payment{};
        Money total{};
        QList<QrOrderLine> lines{};
        QString customer{};
        QString phone{};
        std::optional<QString> address{};
        /// A landmark near the address.
        std::optional<QString> reference{};
        std::optional<DeliveryLocation> location{};
        std::optional<QString> note{};
        QDateTime date{};
        std::optional<QDateTime> seenAt{};
        std::optional<QString> seenBy{};
        std::optional<QString> seenDevice{};
        /// When a worker put it on a ticket to charge it.
        std::optional<QDateTime> loadedAt{};
        std::optional<QString> loadedBy{};
        std::optional<QString> loadedDevice{};

        bool operator==(const Fields&) const = default;
    };

    explicit DeliveryOrder(Fields fields);

    /// Reads an inbox entry; a missing "fecha" dates it at the clock's now. Raises a format error for
    /// a missing "id", for "estado", "entrega", "pago" or "productos" of the wrong type and for
    /// malformed lines.
    static DeliveryOrder fromJson(const Json& object, const Clock& clock = *Clock::system());

    const Fields& fields() const { return m; }
    const QString& id() const { return m.id; }
    const QString& number() const { return m.number; }
    DeliveryStatus status() const { return m.status; }
    DeliveryFulfillment fulfillment() const { return m.fulfillment; }
    const std::optional<DeliveryPayment>& payment() const { return m.payment; }
    Money total() const { return m.total; }
    const QList<QrOrderLine>& lines() const { return m.lines; }
    const QString& customer() const { return m.customer; }
    const QString& phone() const { return m.phone; }
    const std::optional<QString>& address() const { return m.address; }
    const std::optional<QString>& reference() const { return m.reference; }
    const std::optional<DeliveryLocation>& location() const { return m.location; }
    const std::optional<QString>& note() const { return m.note; }
    const QDateTime& date() const { return m.date; }
    const std::optional<QDateTime>& seenAt() const { return m.seenAt; }
    const std::optional<QString>& seenBy() const { return m.seenBy; }
    const std::optional<QString>& seenDevice() const { return m.seenDevice; }
    const std::optional<QDateTime>& loadedAt() const { return m.loadedAt; }
    const std::optional<QString>& loadedBy() const { return m.loadedBy; }
    const std::optional<QString>& loadedDevice() const { return m.loadedDevice; }

    /// "Delivery 57 · Ana": the fulfilment's label, the number and the customer.
    QString label() const;
    /// "Recojo · Ana": the fulfilment's label and the customer.
    QString place() const;
    /// The sum of the lines' quantities.
    int itemCount() const;
    /// A nine-character phone in three groups of three ("987 654 321"); any other phone unchanged.
    QString phoneText() const;
    /// The number for the WhatsApp chat link: "51" before a nine-character phone; others unchanged.
    QString whatsappPhone() const;

    bool operator==(const DeliveryOrder&) const = default;

private:
    Fields m;
};

/// The backend's answer to an action on a link order.
class DeliveryAnswer : public InboxAnswer {
public:
    explicit DeliveryAnswer(InboxAnswer answer);

    static DeliveryAnswer fromJson(const Json& object);

    /// The refusal to show when another worker holds or closed the order, or it expired.
    QString problem() const;
};

} // namespace tepali
