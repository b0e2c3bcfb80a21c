#pragma once

#include <array>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "tepali_core/catalog/catalog.h"
#include "tepali_core/base/enum_table.h"
#include "tepali_core/events/events.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

/// What a manual stock change applies to.
enum class StockTarget { product, option };

template <> struct EnumTable<StockTarget> {
    using Entry = CodedEntry<StockTarget>;
    static constexpr std::array entries{
        Entry{StockTarget::product, "product"},
        Entry{StockTarget::option, "option"},
    };
};

/// How a manual stock change applies its quantity: added (negative subtracts) or set.
enum class StockMode { add, setTo };

template <> struct EnumTable<StockMode> {
    using Entry = CodedEntry<StockMode>;
    static constexpr std::array entries{
        Entry{StockMode::add, "add"},
        Entry{StockMode::setTo, "set"},
    };
};

/// A stock change typed by a worker on the items screen, sent to the backend.
class StockChange {
public:
    static constexpr qint64 maxStock = 100'000;
    static constexpr int maxNoteLength = 100;

    StockChange(StockTarget target, QString id, QString name, StockMode mode, qint64 quantity, QString note);

    StockTarget target() const { return m_target; }
    const QString& id() const { return m_id; }
    /// The product's or option's name, for messages.
    const QString& name() const { return m_name; }
    StockMode mode() const { return m_mode; }
    qint64 quantity() const { return m_quantity; }
    /// As typed, possibly empty.
    const QString& note() const { return m_note; }

    /// The note trimmed; none when that is empty.
    std::optional<QString> cleanNote() const;

    /// Why the change cannot be made, checked on screen with the stock shown and again by the model
    /// with its own catalogue; none when it can. `current` is the present stock when known.
    std::optional<QString> problem(std::optional<qint64> current, bool tracked = true) const;

    bool operator==(const StockChange&) const = default;

private:
    StockTarget m_target;
    QString m_id;
    QString m_name;
    StockMode m_mode;
    qint64 m_quantity;
    QString m_note;
};

/// The check that a ticket may take more of a product and its options.
struct StockRules {
    /// "Solo quedan N de <name>" when the product's or a chosen option's counted stock cannot cover
    /// `quantity` more on top of the ticket's pending lines (sent lines are off the stock already);
    /// none when it can. `exceptItemId` is the pending line being re-edited.
    static std::optional<QString> check(const Product& product, const QList<TicketItem>& items,
                                        const std::optional<QString>& exceptItemId = std::nullopt,
                                        const QStringList& optionIds = {}, qint64 quantity = 1);
};

/// Units of one product or option that an event gives back (positive) or takes (negative).
struct StockCount {
    QString id;
    qint64 units = 0;

    bool operator==(const StockCount&) const = default;
};

/// The stock change an event causes, for products and options, each in order of first appearance.
/// Every product and option of the lines is listed; the stores apply it only where stock is counted.
class StockDelta {
public:
    StockDelta() = default;
    StockDelta(QList<StockCount> products, QList<StockCount> options);

    const QList<StockCount>& products() const { return m_products; }
    const QList<StockCount>& options() const { return m_options; }
    bool isEmpty() const { return m_products.isEmpty() && m_options.isEmpty(); }

    /// Lines sent to the kitchen by a save or a charge take stock; sent lines voided give it back;
    /// every other event changes nothing. Lines never sent never took stock.
    static StockDelta of(const PosEvent& event);

    bool operator==(const StockDelta&) const = default;

private:
    QList<StockCount> m_products;
    QList<StockCount> m_options;
};

} // namespace tepali
