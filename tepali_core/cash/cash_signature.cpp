/*
 * Turns pen strokes into a signature on the fixed pad, reads and writes it as JSON, and draws it
 * as a black-and-white image. Input arrives by two routes: fromDrawing is lenient and skips, thins
 * or cuts points, while fromJson refuses the whole value over a single bad number. Both end in the
 * constructor, which throws unless isValid accepts the strokes. toBitmap relies on that check when
 * it reads a first point without testing for one, then stamps dots along each stroke on a Canvas
 * and crops the result.
 */
#include "tepali_core/cash/cash_signature.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"

namespace tepali {
namespace {

constexpr int kMinBitmapWidth = 96;
constexpr int kMaxBitmapWidth = 384;
constexpr int kCropMargin = 2;
// Points closer than 2 units (squared distance below 4) to the last kept one are thinned out.
constexpr int kMinSquaredStep = 4;

// Scales one coordinate to the pad: nearest whole unit (halves away from zero), clamped to 0..limit.
std::optional<int> toPad(double value, double scale, int limit) {
    const double scaled = std::round(value * scale);
    // A finite coordinate can still give NaN here: on an extremely narrow pad the scale becomes
    // infinite, and 0 times infinity is NaN. It has to be caught before the cast, because
    // converting NaN to int is undefined.
    if (std::isnan(scaled)) {
        return std::nullopt;
    }
    // Clamping happens while the value is still a double, so a huge or infinite one becomes 0 or
    // the limit instead of overflowing the int.
    return int(std::clamp(scaled, 0.0, double(limit)));
}

bool equalsNumber(const Json& object, std::string_view key, double expected) {
    const auto it = object.find(key);
    // Comparing as doubles lets 1 and 1.0 both match, while a missing key or the text "1" does
    // not.
    return it != object.end() && it->is_number() && it->get<double>() == expected;
}

// A black-and-white canvas that the pen stamps round dots on.
class Canvas {
public:
    Canvas(int width, int height)
        : m_width(width)
        , m_height(height)
        , m_dots(std::size_t(width) * std::size_t(height), false) {}

    void stamp(double px, double py, double radius) {
        // The square around the pen is clipped to the canvas, so a point on the very edge, such as
        // x equal to the width, stamps only the part that lies inside.
        const int top = std::max(0, int(std::floor(py - radius)));
        const int bottom = std::min(m_height - 1, int(std::ceil(py + radius)));
        const int left = std::max(0, int(std::floor(px - radius)));
        const int right = std::min(m_width - 1, int(std::ceil(px + radius)));
        for (int i = top; i <= bottom; ++i) {
            for (int j = left; j <= right; ++j) {
                // Distance is measured to the centre of the dot, half a unit in from its corner.
                // With the pen at (0, 0) and radius 1.8, dot (1, 0) has squared distance 2.5,
                // within 3.24, and turns dark.
                const double dx = j + 0.5 - px;
                const double dy = i + 0.5 - py;
                if (dx * dx + dy * dy <= radius * radius) {
                    m_dots[index(j, i)] = true;
                }
            }
        }
    }

    // The ink's box widened by the margin within the canvas, as an image; one white dot without ink.
    BitImage cropped(int margin) const {
        // The extremes start reversed so that the first dark dot replaces them all; maxX staying
        // at -1 then means that no ink was found.
        int minX = m_width, minY = m_height, maxX = -1, maxY = -1;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                if (m_dots[index(x, y)]) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        }
        // Without this exit the reversed extremes would lead to a negative width below.
        if (maxX < 0) {
            return BitImage(1, 1, QByteArray(1, '\0'));
        }
        minX = std::max(0, minX - margin);
        minY = std::max(0, minY - margin);
        maxX = std::min(m_width - 1, maxX + margin);
        maxY = std::min(m_height - 1, maxY + margin);
        const int width = maxX - minX + 1;
        const int height = maxY - minY + 1;
        // Each row starts on a new byte, so a width of 10 takes 2 bytes per row.
        const int rowBytes = (width + 7) / 8;
        QByteArray bits(qsizetype(rowBytes) * height, '\0');
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (m_dots[index(minX + x, minY + y)]) {
                    // The leftmost dot of a byte is its highest bit: x = 0 sets 0x80 in byte 0,
                    // and x = 9 sets 0x40 in byte 1.
                    bits[qsizetype(rowBytes) * y + x / 8] =
                        char(quint8(bits[qsizetype(rowBytes) * y + x / 8]) | (0x80 >> (x % 8)));
                }
            }
        }
        return BitImage(width, height, bits);
    }

private:
    // Dots lie row after row. Callers must pass coordinates inside the canvas, since nothing is
    // checked here.
    std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(m_width) + std::size_t(x); }

    int m_width;
    int m_height;
    std::vector<bool> m_dots;
};

} // namespace

CashSignature::CashSignature(QList<Stroke> strokes)
    : m_strokes(std::move(strokes)) {
    // The check reads the member because the parameter has already been moved from.
    if (!isValid(m_strokes)) {
        throw InvalidArgumentError(QStringLiteral("La firma no es válida"));
    }
}

bool CashSignature::isValid(const QList<Stroke>& strokes) {
    if (strokes.isEmpty() || strokes.size() > kMaxStrokes) {
        return false;
    }
    qsizetype total = 0;
    for (const Stroke& stroke : strokes) {
        // An empty stroke or half a point is refused here, which is what lets other methods read
        // numbers in pairs.
        if (stroke.size() < 2 || stroke.size() > kMaxNumbersPerStroke || stroke.size() % 2 != 0) {
            return false;
        }
        total += stroke.size();
        for (qsizetype i = 0; i < stroke.size(); ++i) {
            // Even positions hold x and odd ones y. The limits are inclusive, so 600 and 200 are
            // valid.
            const int limit = i % 2 == 0 ? kPadWidth : kPadHeight;
            if (stroke[i] < 0 || stroke[i] > limit) {
                return false;
            }
        }
    }
    // The total is a rule of its own: four strokes of 1600 numbers each pass the check per stroke
    // but add up to 6400.
    return total <= kMaxNumbers;
}

std::optional<CashSignature> CashSignature::fromDrawing(const QList<QList<QPointF>>& strokes,
                                                        const QSizeF& padSize) {
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!(padSize.width() > 0) || !(padSize.height() > 0)) {
        return std::nullopt;
    }
    const double sx = kPadWidth / padSize.width();
    const double sy = kPadHeight / padSize.height();
    QList<Stroke> kept;
    qsizetype total = 0;
    for (const QList<QPointF>& drawn : strokes) {
        // Kept strokes are counted, not drawn ones, so a stroke with nothing usable takes up none
        // of the 80 places.
        if (kept.size() == kMaxStrokes) {
            break;
        }
        Stroke stroke;
        for (const QPointF& point : drawn) {
            // Both limits are even and a point adds two numbers, so testing before the append
            // cannot overshoot: from 1598 one more point gives exactly 1600.
            if (stroke.size() >= kMaxNumbersPerStroke || stroke.size() + total >= kMaxNumbers) {
                break;
            }
            if (!std::isfinite(point.x()) || !std::isfinite(point.y())) {
                continue;
            }
            const auto x = toPad(point.x(), sx, kPadWidth);
            const auto y = toPad(point.y(), sy, kPadHeight);
            if (!x || !y) {
                continue;
            }
            if (!stroke.isEmpty()) {
                // The distance is taken from the last point kept, not the last one drawn, so slow
                // movement adds up: x at 10, 11 and 12 keeps 10 and 12.
                const int dx = *x - stroke[stroke.size() - 2];
                const int dy = *y - stroke.last();
                if (dx * dx + dy * dy < kMinSquaredStep) {
                    continue;
                }
            }
            stroke << *x << *y;
        }
        if (!stroke.isEmpty()) {
            total += stroke.size();
            kept.append(stroke);
            if (total >= kMaxNumbers) {
                break;
            }
        }
    }
    // The constructor would throw on an empty list; a drawing without usable points is an ordinary
    // outcome and gives no value.
    if (kept.isEmpty()) {
        return std::nullopt;
    }
    return CashSignature(kept);
}

int CashSignature::pointCount() const {
    int count = 0;
    for (const Stroke& stroke : m_strokes) {
        count += int(stroke.size() / 2);
    }
    return count;
}

bool CashSignature::isEnough() const {
    // One box is grown over all strokes together, so several short strokes can reach the needed
    // spread between them.
    int minX = kPadWidth, minY = kPadHeight, maxX = 0, maxY = 0;
    for (const Stroke& stroke : m_strokes) {
        for (qsizetype i = 0; i + 1 < stroke.size(); i += 2) {
            minX = std::min(minX, stroke[i]);
            maxX = std::max(maxX, stroke[i]);
            minY = std::min(minY, stroke[i + 1]);
            maxY = std::max(maxY, stroke[i + 1]);
        }
    }
    return pointCount() > 5 && (maxX - minX >= 30 || maxY - minY >= 30);
}

Json CashSignature::toJson() const {
    Json strokes = Json::array();
    for (const Stroke& stroke : m_strokes) {
        strokes.push_back(Json(std::vector<int>(stroke.begin(), stroke.end())));
    }
    Json json = Json::object();
    // fromJson accepts only these values of v, w and h, so the two methods must change together.
    json["v"] = 1;
    json["w"] = kPadWidth;
    json["h"] = kPadHeight;
    json["s"] = std::move(strokes);
    return json;
}

std::optional<CashSignature> CashSignature::fromJson(const Json& value) {
    const auto read = objectOrText(value);
    if (!read) {
        return std::nullopt;
    }
    const Json& object = *read;
    // Coordinates are not rescaled on reading, so an object written for a pad of another size is
    // refused.
    if (!equalsNumber(object, "v", 1) || !equalsNumber(object, "w", kPadWidth) ||
        !equalsNumber(object, "h", kPadHeight)) {
        return std::nullopt;
    }
    const auto list = object.find("s");
    if (list == object.end() || !list->is_array() || list->empty() || list->size() > kMaxStrokes) {
        return std::nullopt;
    }
    QList<Stroke> strokes;
    for (const Json& element : *list) {
        if (!element.is_array() || element.size() > kMaxNumbersPerStroke) {
            return std::nullopt;
        }
        Stroke stroke;
        for (const Json& number : element) {
            const auto whole = wholeNumber(number);
            // Out-of-range numbers are refused here so that the narrowing below keeps every value.
            if (!whole || *whole < 0 || *whole > kPadWidth) {
                return std::nullopt;
            }
            stroke.append(int(*whole));
        }
        strokes.append(stroke);
    }
    // The loop above tests y only against 600. This call applies the limit of 200 to y, refuses
    // empty or odd strokes and a total that is too large, and so keeps the constructor from
    // throwing.
    if (!isValid(strokes)) {
        return std::nullopt;
    }
    return CashSignature(strokes);
}

BitImage CashSignature::toBitmap(int widthDots) const {
    const int width = std::clamp(widthDots, kMinBitmapWidth, kMaxBitmapWidth);
    const double scale = width / double(kPadWidth);
    // The height keeps the pad's 3 to 1 shape: 384 dots wide gives 128 high.
    const int height = int(std::lround(kPadHeight * scale));
    // The pen grows with the width but never gets thinner than radius 1: 384 gives 2.4, while 96
    // would give 0.6 and is raised to 1.
    const double radius = std::max(1.0, width / 160.0);
    Canvas canvas(width, height);
    for (const Stroke& stroke : m_strokes) {
        double ax = stroke[0] * scale;
        double ay = stroke[1] * scale;
        // Stamping the first point on its own lets a stroke of one point leave a mark.
        canvas.stamp(ax, ay, radius);
        for (qsizetype i = 2; i + 1 < stroke.size(); i += 2) {
            const double bx = stroke[i] * scale;
            const double by = stroke[i + 1] * scale;
            // Stamps lie at most half a dot apart so that they merge into a solid line; a segment
            // 10 dots long takes 20 steps. Two equal points have length 0, and the minimum of 1
            // avoids dividing by zero.
            const int steps = std::max(1, int(std::ceil(std::hypot(bx - ax, by - ay) / 0.5)));
            for (int t = 1; t <= steps; ++t) {
                canvas.stamp(ax + (bx - ax) * t / steps, ay + (by - ay) * t / steps, radius);
            }
            // The end of this segment starts the next one. The pair is set afresh for each stroke,
            // so separate strokes are not joined.
            ax = bx;
            ay = by;
        }
    }
    return canvas.cropped(kCropMargin);
}

} // namespace tepali
