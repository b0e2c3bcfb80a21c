#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/json.h"
#include "tepali_core/sale/service_mode.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

/// The kitchen's progress on an order; a later value is further along, so values compare by progress.
enum class KitchenStatus { pending, preparing, ready };

template <> struct EnumTable<KitchenStatus> {
    struct Entry {
        KitchenStatus value;
        const char* code;
        /// How screens name the progress.
        const char* label;
        /// The button that moves an order on from here; none once ready.
        const char* nextStepLabel;
    };
    static constexpr std::array entries{
        Entry{KitchenStatus::pending, "pending", "Pendiente", "Empezar"},
        Entry{KitchenStatus::preparing, "preparing", "En preparación", "Listo"},
        Entry{KitchenStatus::ready, "ready", "Listo", nullptr},
    };
    static constexpr const char* unknownCode = "Estado de cocina desconocido";
};

/// "Empezar", "Listo", or none for a ready order.
std::optional<QString> nextStepLabelOf(KitchenStatus status);

/// What a kitchen paper prints: the order's lines, or the lines voided after it was sent.
enum class KitchenPrintKind { order, voided };

template <> struct EnumTable<KitchenPrintKind> {
    using Entry = CodedEntry<KitchenPrintKind>;
    static constexpr std::array entries{
        Entry{KitchenPrintKind::order, "comanda"},
        Entry{KitchenPrintKind::voided, "anulacion"},
    };
};

/// Never fails: every code but "anulacion" is an order paper.
template <> KitchenPrintKind fromCode<KitchenPrintKind>(const QString& code);

/// One line of a kitchen order, made from a ticket line whose id it keeps, so the id is the same
/// in every copy of the order.
class KitchenItem {
public:
    struct Fields {
        QString id{};
        QString name{};
        int quantity = 1;
        /// One text per modifier with chosen options: "Término: Tres cuartos".
        QStringList options{};
        std::optional<QString> note{};
        /// Voided after it was sent.
        bool voided = false;
        /// The product's category when the order was built; routes the line to printers and screens.
        std::optional<QString> categoryId{};

        bool operator==(const Fields&) const = default;
    };

    explicit KitchenItem(Fields fields);

    /// The kitchen line of a ticket line: one option text per modifier, "Modificador: A, B", the
    /// modifiers in the order of their first chosen option.
    static KitchenItem fromTicketItem(const TicketItem& item, const std::optional<QString>& categoryId);

    const Fields& fields() const { return m; }
    const QString& id() const { return m.id; }
    const QString& name() const { return m.name; }
    int quantity() const { return m.quantity; }
    const QStringList& options() const { return m.options; }
    const std::optional<QString>& note() const { return m.note; }
    bool voided() const { return m.voided; }
    const std::optional<QString>& categoryId() const { return m.categoryId; }

    /// A copy marked voided.
    KitchenItem markVoided() const;
    /// A copy with another category.
    KitchenItem _withCategory(const std::optional<QString>& categoryId) const;

    /// kitchenItemToJson() (kitchen_json.h).
    Json toJson() const;
    /// kitchenItemFromJson() (kitchen_json.h).
    static KitchenItem fromJson(const Json& json);

    bool operator==(const KitchenItem&) const = default;

private:
    Fields m;
};

/// What the kitchen has to prepare for one send of a ticket. The same order lives in several copies
/// (this device's memory and store, the kitchen display, other devices, print jobs); the comparisons
/// and the merge below make all copies converge: progress never moves back and a voided line never
/// comes back.
class KitchenOrder {
public:
    struct Fields {
        /// A new UUID v7 per send.
        QString id{};
        QString ticketId{};
        /// The device that sent it.
        std::optional<QString> deviceId{};
        /// The ticket's order number; empty when it has none.
        QString orderNumber{};
        ServiceMode mode = ServiceMode::dineIn;
        /// Where the order goes: table names, or a take-away or link-order text.
        QString label{};
        /// When `label` was set; the newest label wins in every merge.
        std::optional<QDateTime> labelAt{};
        /// The ticket already had lines in the kitchen when this was sent.
        bool isAddition = false;
        KitchenStatus status = KitchenStatus::pending;
        /// In the order of the ticket's lines.
        QList<KitchenItem> items{};
        /// The worker who sent it.
        QString sentBy{};
        std::optional<QString> sentByName{};
        QDateTime sentAt{};
        /// Who set the current status on the kitchen display.
        std::optional<QString> statusBy{};
        std::optional<QDateTime> preparingAt{};
        std::optional<QDateTime> readyAt{};

        bool operator==(const Fields&) const = default;
    };

    /// The fields `_copy` can replace; unset ones are kept.
    struct Changes {
        std::optional<QList<KitchenItem>> items{};
        std::optional<QString> label{};
        std::optional<std::optional<QDateTime>> labelAt{};
    };

    /// The product category of a product id, or none (the model's catalogue lookup).
    using CategoryLookup = std::function<std::optional<QString>(const QString& productId)>;

    /// What one send of a ticket to the kitchen is made of.
    struct Send {
        QDateTime at{};
        CategoryLookup categoryOf{};
        /// This device; the demonstration passes "equipo-demo".
        std::optional<QString> deviceId{};
        /// A new UUID v7.
        QString id{};
        /// The ticket had a line that was not pending before this send.
        bool isAddition = false;
        /// The lines this send moved from pending to sent, in ticket order.
        QList<TicketItem> items{};
        /// The model's place label of the ticket.
        QString label{};
        QString sentBy{};
        std::optional<QString> sentByName{};
        /// The ticket after its pending lines were marked sent.
        Ticket ticket{Ticket::Fields{}};
    };

    explicit KitchenOrder(Fields fields);

    /// The new pending order of one send, with its voided lines left out; none when no line is left.
    static std::optional<KitchenOrder> send(const Send& send);

    const Fields& fields() const { return m; }
    const QString& id() const { return m.id; }
    const QString& ticketId() const { return m.ticketId; }
    const std::optional<QString>& deviceId() const { return m.deviceId; }
    const QString& orderNumber() const { return m.orderNumber; }
    ServiceMode mode() const { return m.mode; }
    const QString& label() const { return m.label; }
    const std::optional<QDateTime>& labelAt() const { return m.labelAt; }
    bool isAddition() const { return m.isAddition; }
    KitchenStatus status() const { return m.status; }
    const QList<KitchenItem>& items() const { return m.items; }
    const QString& sentBy() const { return m.sentBy; }
    const std::optional<QString>& sentByName() const { return m.sentByName; }
    const QDateTime& sentAt() const { return m.sentAt; }
    const std::optional<QString>& statusBy() const { return m.statusBy; }
    const std::optional<QDateTime>& preparingAt() const { return m.preparingAt; }
    const std::optional<QDateTime>& readyAt() const { return m.readyAt; }

    /// Items not voided, in order.
    QList<KitchenItem> activeItems() const;
    /// Every item is voided (also true without items).
    bool isVoided() const;

    /// A copy with some of the items, label and label time replaced; the status and all else kept.
    KitchenOrder _copy(const Changes& changes) const;

    /// This copy holds everything `other` holds: same id, at least its progress, each of its lines
    /// (voided where it is voided) and the same or a newer label.
    bool covers(const KitchenOrder& other) const;
    /// Coverage both ways.
    bool sameAs(const KitchenOrder& other) const;

    /// One copy out of two copies of the same order; raises an invalid-argument error for copies of
    /// different orders. Where the copies tie, this order's values win.
    KitchenOrder mergedWith(const KitchenOrder& other) const;

    /// The part a kitchen display showing only these categories handles (uncategorised lines always);
    /// none when nothing is left. No categories, or an empty set, means the whole order.
    std::optional<KitchenOrder> forScreen(const std::optional<QSet<QString>>& screenCategories) const;

    /// The order with these lines voided; the order itself when none of them is still active.
    KitchenOrder voidItems(const QSet<QString>& itemIds) const;

    /// The order restricted to these lines, in order (possibly none).
    KitchenOrder only(const QSet<QString>& itemIds) const;

    /// The overall progress of a ticket's orders, ignoring fully voided ones; none when none is left.
    static std::optional<KitchenStatus> summarize(const QList<KitchenOrder>& orders);

    /// The one JSON form shared by the store, the backend, the kitchen link and print jobs:
    /// kitchenOrderToJson() (kitchen_json.h).
    Json toJson() const;
    /// kitchenOrderFromJson() (kitchen_json.h).
    static KitchenOrder fromJson(const Json& json);

    bool operator==(const KitchenOrder&) const = default;

private:
    bool _labelNewerThan(const KitchenOrder& other) const;

    Fields m;
};

} // namespace tepali
