#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include "tepali_core/base/clock.h"
#include "tepali_core/base/json.h"
#include "tepali_core/base/money.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

class Product;

/// One line of an order placed from the menu by a guest (QR table orders and link delivery orders).
class QrOrderLine {
public:
    struct Fields {
        QString productId{};
        /// The product's name as ordered.
        QString name{};
        int quantity = 1;
        Money unitPrice{};
        std::optional<QString> note{};
        QList<SelectedOption> options{};

        bool operator==(const Fields&) const = default;
    };

    explicit QrOrderLine(Fields fields);

    /// Requires "producto_id", "nombre", "cantidad" and "precio_cents" (numbers truncated: a quantity
    /// from 1 to the largest int, a price not below zero); "nota" and "opciones" may be absent but not
    /// of another type. Raises a format error otherwise.
    static QrOrderLine fromJson(const Json& object);

    const QString& productId() const { return m.productId; }
    const QString& name() const { return m.name; }
    int quantity() const { return m.quantity; }
    Money unitPrice() const { return m.unitPrice; }
    const std::optional<QString>& note() const { return m.note; }
    const QList<SelectedOption>& options() const { return m.options; }

    /// The unit price plus every chosen option's extra price.
    Money unitTotal() const;

    /// The option names in order and the note between « and », joined by " · "; empty without both.
    QString detail() const;

    /// The pending ticket line that accepting the order adds. Raises ProductNotSellableException when
    /// the catalogue product is given and cannot be sold.
    TicketItem toTicketItem(const QString& id, const QString& addedBy,
                            const Product* product = nullptr) const;

    bool operator==(const QrOrderLine&) const = default;

private:
    Fields m;
};

/// The sum of the lines' quantities, held at the largest int.
int itemCountOf(const QList<QrOrderLine>& lines);

/// An order a guest placed by scanning a table's QR code, waiting in the business's QR inbox.
class QrOrder {
public:
    struct Fields {
        QString id{};
        /// The table whose ticket receives the lines.
        QString tableId{};
        /// The table's name.
        QString table{};
        std::optional<QString> area{};
        std::optional<QString> customer{};
        std::optional<QString> note{};
        QList<QrOrderLine> lines{};
        Money total{};
        QDateTime date{};

        bool operator==(const Fields&) const = default;
    };

    explicit QrOrder(Fields fields);

    /// Reads an inbox entry; a missing "fecha" dates it at the clock's now. Raises a format error for
    /// a missing "id" or "mesa_id" and for keys of the wrong type.
    static QrOrder fromJson(const Json& object, const Clock& clock = *Clock::system());

    const QString& id() const { return m.id; }
    const QString& tableId() const { return m.tableId; }
    const QString& table() const { return m.table; }
    const std::optional<QString>& area() const { return m.area; }
    const std::optional<QString>& customer() const { return m.customer; }
    const std::optional<QString>& note() const { return m.note; }
    const QList<QrOrderLine>& lines() const { return m.lines; }
    Money total() const { return m.total; }
    const QDateTime& date() const { return m.date; }

    /// The sum of the lines' quantities.
    int itemCount() const;

    /// The table, then " · " and the area when there is one.
    QString place() const;

    bool operator==(const QrOrder&) const = default;

private:
    Fields m;
};

/// The backend's answer to an action on an inbox order: whether it was done, and otherwise the
/// order's state and who already handled it, on which device.
class InboxAnswer {
public:
    InboxAnswer(bool ok, QString state, std::optional<QString> worker, std::optional<QString> device);

    /// "ok" true only for the value true; "estado" (empty when missing), "trabajador", "equipo".
    static InboxAnswer fromJson(const Json& object);

    bool ok() const { return m_ok; }
    /// The order's state when the action was refused; empty when not given.
    const QString& state() const { return m_state; }
    const std::optional<QString>& worker() const { return m_worker; }
    const std::optional<QString>& device() const { return m_device; }

protected:
    /// "Rosa (Caja 2)": the worker, or "Otro trabajador", and the device between parentheses.
    QString who() const;

private:
    bool m_ok;
    QString m_state;
    std::optional<QString> m_worker;
    std::optional<QString> m_device;
};

/// The backend's answer to accepting or rejecting a QR order.
class QrAnswer : public InboxAnswer {
public:
    explicit QrAnswer(InboxAnswer answer);

    static QrAnswer fromJson(const Json& object);

    /// The refusal to show: who handled it and what happened, or why the order cannot be answered.
    QString problem() const;
};

} // namespace tepali
