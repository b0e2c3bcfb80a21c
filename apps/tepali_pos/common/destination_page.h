#pragma once

class QLineEdit;
class QScrollArea;
class QString;
class QVBoxLayout;
class QWidget;

namespace tepali {

/// Lays out a destination's scrolling page: `scroll` fills `owner`, and its page (keyed `pageKey`)
/// centres one column at most 1000 pixels wide, with the destinations' margins. Answers the column,
/// where the destination adds its parts with `spacing` between them.
QVBoxLayout* destinationColumn(QWidget* owner, QScrollArea* scroll, const QString& pageKey, int spacing);

/// Gives a destination's search field the search icon in front and, while it holds text, a clear
/// button at its end (key "borrar-busqueda", tooltip "Borrar búsqueda") that empties it.
void addSearchActions(QLineEdit* field);

} // namespace tepali
