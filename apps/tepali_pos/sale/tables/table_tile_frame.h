#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QRectF>
#include <QString>

#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/tepali_icon.h"

class QPainter;
class QVBoxLayout;

namespace tepali {

/// Strokes the light grey dashed outline of a free table around `tile`: 1.5 wide, 6 drawn and 4
/// skipped along a rectangle shrunk by 0.75 with corners of 16, from the start of the outline.
void paintDashedBorder(QPainter& painter, const QRectF& tile);

/// One table of the floor plan as a tap target. A free table is a transparent tile with a dashed
/// outline; a busy one is a white card with a purple stripe down its left edge. A table of the
/// ticket under edit ("here") gets a solid purple border. The content lies in two columns, one at
/// the top of the tile and one at the bottom, and never takes the mouse.
class TableTileFrame : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kRadius = Radius::l;

    TableTileFrame(bool busy, bool here, int padding, QWidget* parent = nullptr);

    QVBoxLayout* top() const { return m_top; }
    QVBoxLayout* bottom() const { return m_bottom; }
    /// Lets the clicks through the content added so far.
    void sealContent();

    bool busy() const { return m_busy; }
    bool here() const { return m_here; }
    /// Draws the tile free or busy, of the ticket under edit or not, its content placed to match.
    void setLook(bool busy, bool here);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placeContent();

    bool m_busy;
    bool m_here;
    int m_padding;
    QVBoxLayout* m_column;
    QVBoxLayout* m_top;
    QVBoxLayout* m_bottom;
};

/// A 10 by 10 dot in `dot`'s accent, then `text` in `role` and `tone`'s ink, on one line.
QWidget* dotLabel(Tone dot, const QString& text, Tone tone, TextRole role);

/// One fact of a busy table: its icon one pixel larger than the text, in `tone`'s accent, then the
/// text in `role` and `tone`'s ink, on at most `maxLines` lines. The whole fact is keyed `key`.
QWidget* tableFact(TepaliIcon icon, const QString& text, TextRole role, Tone tone, int maxLines,
                   const QString& key);

/// `text` on one line at `font`, scaled down as far as needed to fit the width it is given.
class FittedText : public QWidget {
    Q_OBJECT
public:
    FittedText(QString text, QFont font, QColor color, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
};

} // namespace tepali
