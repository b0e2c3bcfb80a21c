#pragma once

#include <optional>

#include <QString>

#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_core/events/stock.h"

class QLineEdit;
class QPushButton;

namespace tepali {

/// Changes the stock count of one product or option: adds to it (a negative number takes a loss
/// off) or sets it. It answers the `StockChange` once the change passes its checks against the
/// current count; the items screen hands it to the model.
class StockDialog : public PosDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 440;

    /// `name`: the product's name, or an option's as "Modificador: opción".
    StockDialog(QWidget* context, StockTarget target, QString id, QString name, qint64 stock);

    /// The change once "Guardar" passed; nothing otherwise.
    const std::optional<StockChange>& outcome() const { return m_outcome; }

private:
    /// The whole number in the quantity field, or none.
    std::optional<qint64> _typed() const;
    void _confirm();
    void setMode(StockMode mode);
    void refresh();

    StockTarget m_target;
    QString m_id;
    QString m_name;
    qint64 m_stock;
    StockMode m_mode = StockMode::add;
    QPushButton* m_addChip;
    QPushButton* m_setChip;
    QLabel* m_quantityLabel;
    QLineEdit* m_quantity;
    QLabel* m_quantityHelp;
    QLabel* m_preview;
    QLineEdit* m_note;
    QLabel* m_noteCount;
    QLabel* m_error;
    std::optional<StockChange> m_outcome;
};

} // namespace tepali
