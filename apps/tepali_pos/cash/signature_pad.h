#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

namespace tepali {

/// The white pad the worker signs on ("lienzo-firma"): a rounded, outlined area that turns every
/// pointer down, move and up into strokes, drawn in dark ink over a guide line, with "Firma aquí
/// con el dedo" while empty. Strokes are kept in pixels of the drawing area (the pad less its
/// border); from the 81st on, touches draw nothing.
class SignaturePad : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBorder = 2;
    static constexpr int kMaxStrokes = 80;

    explicit SignaturePad(QWidget* parent = nullptr);

    const QList<QList<QPointF>>& strokes() const { return m_strokes; }
    /// The drawing area's size at the last layout.
    QSizeF canvasSize() const;
    void clear();

Q_SIGNALS:
    /// A stroke ended (pointer up or cancelled).
    void strokeEnded();
    /// The strokes changed (a stroke began or was cleared).
    void strokesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    /// `position` in the drawing area's pixels.
    static QPointF inArea(const QPointF& position);
    void _start(const QPointF& position);
    void _move(const QPointF& position);
    void _end();

    QList<QList<QPointF>> m_strokes;
    bool m_ignoring = false;
};

} // namespace tepali
