#pragma once

#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "tepali_core/base/json.h"
#include "tepali_core/kitchen/kitchen.h"

namespace tepali {

/// One kitchen paper waiting to be printed on one printer: a comanda, a void slip or a reprint.
class PrintJob {
public:
    struct Fields {
        /// UUID v7, also the stored row's id.
        QString id{};
        KitchenPrintKind kind = KitchenPrintKind::order;
        /// The kitchen order reduced to this job's lines.
        KitchenOrder order{KitchenOrder::Fields{}};
        /// For a void, the voided lines to print; empty for an order.
        QStringList itemIds{};
        /// The printer routing chose; none when the device had no order printer.
        std::optional<QString> printerId{};
        QDateTime createdAt{};
        /// Failed print attempts so far.
        int attempts = 0;
        std::optional<QString> lastError{};
        /// Reprints an order already sent.
        bool reprint = false;

        bool operator==(const Fields&) const = default;
    };

    explicit PrintJob(Fields fields);

    const Fields& fields() const { return m; }
    const QString& id() const { return m.id; }
    KitchenPrintKind kind() const { return m.kind; }
    const KitchenOrder& order() const { return m.order; }
    const QStringList& itemIds() const { return m.itemIds; }
    const std::optional<QString>& printerId() const { return m.printerId; }
    const QDateTime& createdAt() const { return m.createdAt; }
    int attempts() const { return m.attempts; }
    const std::optional<QString>& lastError() const { return m.lastError; }
    bool reprint() const { return m.reprint; }

    /// How messages name the paper: "comanda 12", "comanda 12 (reimpresión)", "anulación 12".
    QString description() const;

    /// A copy with one more failed attempt and `error` as its last error.
    PrintJob failed(const QString& error) const;

    /// {"id", "kind", "order", "created_at", "item_ids", "printer_id", "attempts", "last_error"}, then
    /// "reprint": true for a reprint only.
    Json toJson() const;

    /// Requires "id", "order" and "created_at" (a format error names a missing one); the rest may
    /// be missing.
    static PrintJob fromJson(const Json& json);

    bool operator==(const PrintJob&) const = default;

private:
    Fields m;
};

} // namespace tepali
