#pragma once

#include <functional>
#include <optional>

#include <QAbstractButton>
#include <QFrame>
#include <QStringList>

#include "tepali_core/catalog/catalog.h"

namespace tepali {

/// The choice mark of an option: a rounded square for several choices, a circle for one.
class ChoiceIndicator : public QWidget {
    Q_OBJECT
public:
    ChoiceIndicator(bool multiple, bool selected, bool enabled, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_multiple;
    bool m_selected;
    bool m_enabled;
};

/// One option of a group (key "opcion-<id>"). A sold-out option, or one blocked because the group
/// is at its maximum, ignores taps unless it is chosen: a chosen option can always be taken off.
class OptionTile : public QAbstractButton {
    Q_OBJECT
public:
    OptionTile(const ModifierOption& option, bool multiple, bool selected, bool disabled, bool wide,
               int priceWidth, std::function<void()> onTap, QWidget* parent = nullptr);

    bool selected() const { return m_selected; }
    /// Not sold out and not blocked.
    bool choosable() const { return m_choosable; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected;
    bool m_soldOut;
    bool m_choosable;
};

/// Tiles in rows of `perRow`, each exactly `tileWidth` wide, `gap` apart; a row takes the height of
/// its tallest tile and a short last row stays on the left.
class TileRows : public QWidget {
    Q_OBJECT
public:
    TileRows(QList<QWidget*> tiles, int perRow, int tileWidth, int gap, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Places the tiles when `apply`; answers the height they take.
    int arrange(bool apply) const;

    QList<QWidget*> m_tiles;
    int m_perRow;
    int m_tileWidth;
    int m_gap;
};

/// The card of one modifier group (key "grupo-<id>"): its name, rule line ("regla-<id>"), badge,
/// error row ("error-grupo-<id>") and option tiles.
class ModifierGroupCard : public QFrame {
    Q_OBJECT
public:
    ModifierGroupCard(Modifier modifier, QStringList chosen, std::optional<QString> error, int minTileWidth,
                      std::function<void(const ModifierOption&)> onToggle, QWidget* parent = nullptr);

    /// Tiles per row and tile width for the width `inner` inside the card.
    static std::pair<int, int> tileGrid(int inner, int minTileWidth);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Answers whether the tiles were built again.
    bool buildTiles(int inner);

    Modifier m_modifier;
    QStringList m_chosen;
    bool m_hasError;
    int m_minTileWidth;
    std::function<void(const ModifierOption&)> m_onToggle;
    int m_margin;
    QWidget* m_head;
    TileRows* m_tiles = nullptr;
    int m_tilesInner = -1;
};

} // namespace tepali
