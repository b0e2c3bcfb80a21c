#pragma once

#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/printing/printer_config.h"

class QPushButton;

namespace tepali {

class SwitchRow;

/// Whether a printer takes kitchen orders and of which categories; `categories` none means
/// everything that no other printer takes.
struct OrderRouting {
    bool prints = false;
    std::optional<QStringList> categories;

    bool operator==(const OrderRouting&) const = default;
};

/// Chooses the kitchen orders one printer prints: none, everything the others leave, or only the
/// products of chosen categories (a bar printer with only drinks). It stores nothing: the printers
/// section applies the answer.
class OrderRoutingDialog : public PosDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 460;

    /// `onlyOrderPrinter`: no other printer takes kitchen orders, so this one prints everything.
    OrderRoutingDialog(QWidget* context, PrinterConfig printer, QList<ProductCategory> categories,
                       bool onlyOrderPrinter);

    /// The choice once "Guardar" passed; nothing otherwise.
    const std::optional<OrderRouting>& outcome() const { return m_outcome; }

private:
    void _save();
    void showChoice(bool prints, bool onlySome);
    void setError(const QString& text);

    PrinterConfig m_printer;
    QList<ProductCategory> m_categories;
    bool m_onlyOrderPrinter;
    bool m_prints;
    bool m_onlySome;
    QSet<QString> m_chosen;
    SwitchRow* m_printsRow;
    QWidget* m_choice;
    QPushButton* m_everything;
    QPushButton* m_onlySomeChip;
    QLabel* m_explanation;
    QWidget* m_categoryArea;
    QLabel* m_error;
    std::optional<OrderRouting> m_outcome;
};

} // namespace tepali
