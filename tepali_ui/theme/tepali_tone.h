#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace tepali {

/// The colour families a text, a mark or a tinted box takes: plain, quiet, the brand's, and how
/// good a state is.
enum class Tone { neutral, muted, brand, success, warning, danger };

/// A tone's colours: text and icons (`ink`), the tint behind them (`fill`), the outline of a tinted
/// box (`border`), and the strong mark of dots and filled buttons (`accent`).
struct ToneColors {
    QRgb ink;
    QRgb fill;
    QRgb border;
    QRgb accent;
};

ToneColors colorsOf(Tone tone);

/// The name the style sheet reads ("warning").
QString nameOf(Tone tone);

/// What of a widget its tone colours: the text of a label, or a label drawn as a small tinted badge;
/// a filled button takes the tone's accent as its background.
enum class ToneSurface { text, badge };

/// Colours `widget` through the one style sheet, which reads the tone from a dynamic property; a
/// later call changes it.
void setTone(QWidget* widget, Tone tone, ToneSurface surface = ToneSurface::text);

} // namespace tepali
