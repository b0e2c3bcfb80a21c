#pragma once

class QWidget;

namespace tepali {

/// Says that `widget` is placed over its parent by code rather than by the parent's layout: an
/// overlay (a counter on a button, a prefix in a field, a passing message, a marker that slides) or
/// a card of a view that lays its cards out itself. The screen checks take any other visible widget
/// that stands in no layout of its parent for one left behind.
void setPlacedByHand(QWidget* widget);

/// Says that `container` places each of its children itself, as a layout would (a bar, a row that
/// wraps, a grid of tiles, a card that sets its parts where they go): every child counts as placed.
void setLaysOutChildren(QWidget* container);

/// Whether `widget` was declared placed by hand, or its parent lays out its children itself.
bool isPlacedByHand(const QWidget* widget);

} // namespace tepali
