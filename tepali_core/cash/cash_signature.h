#pragma once

#include <optional>

#include <QList>
#include <QPointF>
#include <QSizeF>

#include "tepali_core/base/json.h"
#include "tepali_core/escpos/bit_image.h"

namespace tepali {

/// The handwritten signature given when a cash session is closed: strokes of whole-number points on a
/// fixed pad of 600 × 200 units, (0, 0) at the top left, whatever the size of the drawing area.
///
/// Every signature holds 1 to 80 strokes; each stroke 1 to 800 points written as x1, y1, x2, y2, …;
/// at most 3 000 points in all; x from 0 to 600 and y from 0 to 200.
class CashSignature {
public:
    using Stroke = QList<int>;

    static constexpr int kPadWidth = 600;
    static constexpr int kPadHeight = 200;
    static constexpr int kMaxStrokes = 80;
    static constexpr int kMaxNumbersPerStroke = 1600;
    static constexpr int kMaxNumbers = 6000;

    /// Raises an InvalidArgumentError "La firma no es válida" when the strokes break the limits.
    explicit CashSignature(QList<Stroke> strokes);

    /// Whether the strokes keep the limits above.
    static bool isValid(const QList<Stroke>& strokes);

    /// Scales points drawn on a pad of `padSize` screen units to the 600 × 200 pad, rounding and clamping
    /// them, dropping points closer than 2 units to the last one kept and anything past the limits. No
    /// value when the size is not positive or nothing usable was drawn.
    static std::optional<CashSignature> fromDrawing(const QList<QList<QPointF>>& strokes,
                                                    const QSizeF& padSize);

    const QList<Stroke>& strokes() const { return m_strokes; }

    /// The number of points in all strokes.
    int pointCount() const;

    /// Accepted as a signature: more than 5 points spread over at least 30 units across or down.
    bool isEnough() const;

    /// {"v":1,"w":600,"h":200,"s":[[x1,y1,…],…]}.
    Json toJson() const;

    /// The signature from that object or a text holding it; no value for anything malformed, foreign or
    /// beyond the limits.
    static std::optional<CashSignature> fromJson(const Json& value);

    /// The signature drawn on a canvas `widthDots` wide (clamped to 96…384) with a round pen, cropped to
    /// the ink plus 2 dots on every side; a single white dot when there is no ink.
    BitImage toBitmap(int widthDots) const;

    bool operator==(const CashSignature&) const = default;

private:
    QList<Stroke> m_strokes;
};

} // namespace tepali
