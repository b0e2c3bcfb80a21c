#pragma once

#include <QLayout>
#include <QList>

namespace tepali {

/// How tiles share a width: how many to a row and how wide each is.
struct RowGrid {
    int perRow;
    int tileWidth;

    bool operator==(const RowGrid&) const = default;
};

/// As many tiles of at least `minimum` as fit in `width` with `gap` between them, never fewer than
/// two to a row, sharing the width equally (whole pixels, never negative).
RowGrid rowGrid(int width, int gap, int minimum);

/// Lays tiles out in rows as `rowGrid` shares its width: each tile exactly the tile width, the
/// tiles of a row as high as the tallest of them (and at least `minimumHeight`), `gap` between
/// neighbours and between rows, a short last row left-aligned. A hidden tile takes no place.
class TileRowsLayout : public QLayout {
public:
    TileRowsLayout(int gap, int minimumTile, int minimumHeight, QWidget* parent = nullptr);
    ~TileRowsLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    /// Places the tiles in `rect` when `apply`; answers the height they take.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_gap;
    int m_minimumTile;
    int m_minimumHeight;
};

} // namespace tepali
