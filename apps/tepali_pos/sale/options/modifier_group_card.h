#pragma once

#include <optional>

#include <QAbstractButton>
#include <QFrame>
#include <QList>
#include <QStringList>

#include "tepali_core/catalog/catalog.h"

class QLabel;

namespace tepali {

/// The choice mark of an option: a rounded square for several choices, a circle for one.
class ChoiceIndicator : public QWidget {
    Q_OBJECT
public:
    ChoiceIndicator(bool multiple, bool selected, bool enabled, QWidget* parent = nullptr);

    void setMarks(bool selected, bool enabled);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_multiple;
    bool m_selected;
    bool m_enabled;
};

/// One option of a group (key "opcion-<id>"). A sold-out option, or one blocked because the group
/// is at its maximum, ignores taps unless it is chosen: a chosen option can always be taken off. A
/// click only says it was tapped (`clicked`): the tile shows what the sheet then decides.
class OptionTile : public QAbstractButton {
    Q_OBJECT
public:
    OptionTile(const ModifierOption& option, bool multiple, bool selected, bool disabled, bool wide,
               int priceWidth, QWidget* parent = nullptr);

    /// `disabled`: blocked because the group is at its maximum.
    void setMarks(bool selected, bool disabled);
    /// The most the price beside the name of a wide tile takes.
    void setPriceWidth(int width);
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
    void _styleName();

    ChoiceIndicator* m_indicator;
    QWidget* m_name;
    /// The price beside the name of a wide tile; none otherwise.
    QLabel* m_price = nullptr;
};

/// Tiles in rows of `perRow`, each exactly `tileWidth` wide, `gap` apart; a row takes the height of
/// its tallest tile and a short last row stays on the left.
class TileRows : public QWidget {
    Q_OBJECT
public:
    TileRows(QList<QWidget*> tiles, int perRow, int tileWidth, int gap, QWidget* parent = nullptr);

    void setGrid(int perRow, int tileWidth);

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
/// error row ("error-grupo-<id>") and option tiles. It keeps its children and shows each choice
/// through them; a tap on an option is only said (`optionTapped`).
class ModifierGroupCard : public QFrame {
    Q_OBJECT
public:
    ModifierGroupCard(Modifier modifier, int minTileWidth, QWidget* parent = nullptr);

    /// Shows the chosen option ids of the shown plate and the group's missing-choice text, when it
    /// is flagged.
    void setChoices(const QStringList& chosen, const std::optional<QString>& error);

    /// Tiles per row and tile width for the width `inner` inside the card.
    static std::pair<int, int> tileGrid(int inner, int minTileWidth);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void optionTapped(const tepali::ModifierOption& option);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Lays the tiles out for the width `inner`, made again only when they change shape; answers
    /// whether the width was new.
    bool buildTiles(int inner);
    bool _atMaximum() const;
    /// Places the head and the tiles in the card's width.
    void _place();
    void _showBadge();
    void _showError(const std::optional<QString>& error);

    Modifier m_modifier;
    QStringList m_chosen;
    bool m_hasError = false;
    int m_minTileWidth;
    static constexpr int kMargin = 16;
    QWidget* m_head;
    QLabel* m_rule;
    /// One badge a look ("Obligatorio", "✓ Listo", "Opcional"), made once; the shown one answers to
    /// the key.
    QList<QWidget*> m_badges;
    QWidget* m_errorRow;
    QLabel* m_errorText;
    /// The tiles in the order of the group's options.
    QList<OptionTile*> m_optionTiles;
    TileRows* m_tiles = nullptr;
    int m_tilesInner = -1;
    bool m_tilesWide = false;
    /// The card was given its width once.
    bool m_laidOut = false;
};

} // namespace tepali
