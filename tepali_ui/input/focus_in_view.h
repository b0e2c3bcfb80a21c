#pragma once

class QWidget;

namespace tepali {

/// Whether `widget` shows whole inside every scroll area around it.
bool isWholeInView(const QWidget* widget);

/// Makes `field` give up the focus whenever it stops showing whole in the scroll areas around it
/// (rows added above it push it below the fold, or the person scrolls it away): the field being
/// typed into is one the person sees. Keys the layer takes with nothing focused still reach what it
/// means them for, and a tap on the field gives the focus back. Again for the same field does
/// nothing.
void keepFocusOnlyInView(QWidget* field);

} // namespace tepali
