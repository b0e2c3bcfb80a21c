#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include "apps/tepali_pos/checkout/payment_draft.h"
#include "tepali_core/cash/payment.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

class PosCheckMark;

/// The icon of a payment method's kind.
TepaliIcon iconOfKind(PaymentKind kind);

/// One payment method: a 2-wide brand border, the tinted fill and the brand icon with the check mark
/// "metodo-elegido" when selected; a hairline, white and muted otherwise. In row form the icon stands
/// before the name; otherwise above it.
class MethodTile : public QAbstractButton {
    Q_OBJECT
public:
    MethodTile(const PaymentMethod& method, bool rowForm, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    bool selected() const { return m_mark != nullptr; }
    /// Draws the tile chosen or not; only the chosen tile carries the check mark.
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PaymentKind m_kind;
    bool m_rowForm;
    PosCheckMark* m_mark = nullptr;
};

/// Method tiles in rows of equal width (wide layout): with `width` available and `count` methods,
/// the number of columns and each tile's width.
struct TileGrid {
    int columns;
    int tileWidth;
};
TileGrid tileGrid(int width, int count);

/// Lays the method tiles in the grid of `tileGrid` for its own width.
class MethodTileGrid : public QWidget {
    Q_OBJECT
public:
    explicit MethodTileGrid(QList<MethodTile*> tiles, QWidget* parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<MethodTile*> m_tiles;
};

/// The business's payment methods, one tile each: a grid in the wide layout, a wrapping row in the
/// narrow one. Made once; `showDraft` marks the draft's method.
class MethodTiles : public QWidget {
    Q_OBJECT
public:
    MethodTiles(const QList<PaymentMethod>& methods, bool wide, QWidget* parent = nullptr);

    void showDraft(const PaymentDraft& draft);

Q_SIGNALS:
    void methodChosen(const tepali::PaymentMethod& method);

private:
    QList<PaymentMethod> m_methods;
    QList<MethodTile*> m_tiles;
};

} // namespace tepali
