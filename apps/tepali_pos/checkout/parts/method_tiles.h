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
/// "metodo-elegido" when selected; a hairline, white and muted otherwise. The icon stands above the
/// name, which is scaled down to fit; a compact tile (a phone's) is lower, with a smaller icon.
class MethodTile : public QAbstractButton {
    Q_OBJECT
public:
    MethodTile(const PaymentMethod& method, bool compact, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    bool selected() const { return m_mark != nullptr; }
    /// Draws the tile chosen or not; only the chosen tile carries the check mark.
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PaymentKind m_kind;
    bool m_compact;
    PosCheckMark* m_mark = nullptr;
};

/// Method tiles in rows of equal width: with `width` available and `count` methods, the number of
/// columns and each tile's width; at least `leastPerRow` tiles share a row while the methods are
/// that many.
struct TileGrid {
    int columns;
    int tileWidth;
};
TileGrid tileGrid(int width, int count, int leastPerRow = 1);

/// Lays the method tiles in the grid of `tileGrid` for its own width.
class MethodTileGrid : public QWidget {
    Q_OBJECT
public:
    MethodTileGrid(QList<MethodTile*> tiles, int leastPerRow, QWidget* parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int tileHeight() const;

    QList<MethodTile*> m_tiles;
    int m_leastPerRow;
};

/// The business's payment methods, one tile each, in rows of equal width: in the narrow layout
/// compact tiles, three to a row at least, so that five methods take two rows of a phone's sheet.
/// Made once; `showDraft` marks the draft's method.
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
