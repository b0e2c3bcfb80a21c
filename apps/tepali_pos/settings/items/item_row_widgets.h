#pragma once

#include <QWidget>

#include "apps/tepali_pos/settings/items/item_row.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace tepali {

class ElidedLabel;
class ProgressRing;
class TepaliSwitch;

/// "Stock: n", red once none is left, and "Cambiar stock" for a worker who may change it while no
/// change of the row is being saved.
class StockLine : public QWidget {
    Q_OBJECT
public:
    StockLine(const QString& id, bool canChange, QWidget* parent = nullptr);

    void setStock(qint64 stock, bool saving);

Q_SIGNALS:
    void changeAsked();

private:
    QLabel* m_count;
    /// None for a worker who only looks.
    QPushButton* m_change = nullptr;
};

/// A row of the items destination, kept while its row is shown and changed through `setRow`.
class ItemRowWidget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    /// Shows `row`, which stays the row of the same product or option.
    virtual void setRow(const ItemRow& row) = 0;

Q_SIGNALS:
    void availabilityChosen(const tepali::ItemRow& row, bool available);
    void stockChangeAsked(const tepali::ItemRow& row);
};

/// A product: its photo or initial, its name, its price and state, its availability switch (a
/// spinner while saving) and, when it counts its stock, its stock line.
class ProductItemRow : public ItemRowWidget {
    Q_OBJECT
public:
    ProductItemRow(const ItemRow& row, bool canChange, QWidget* parent = nullptr);

    void setRow(const ItemRow& row) override;

private:
    /// Puts the photo or the initial tile in front, a new one only when the row gains or loses its photo.
    void showThumb();

    ItemRow m_row;
    QHBoxLayout* m_line;
    QWidget* m_thumb = nullptr;
    bool m_thumbIsPhoto = false;
    ElidedLabel* m_name;
    QLabel* m_status;
    TepaliSwitch* m_available;
    ProgressRing* m_saving;
    StockLine* m_stock;
};

/// An option that counts its stock: its modifier and name, red with " · Agotado" once none is left,
/// over its stock line.
class OptionItemRow : public ItemRowWidget {
    Q_OBJECT
public:
    OptionItemRow(const ItemRow& row, bool canChange, QWidget* parent = nullptr);

    void setRow(const ItemRow& row) override;

private:
    ItemRow m_row;
    QLabel* m_name;
    StockLine* m_stock;
};

} // namespace tepali
