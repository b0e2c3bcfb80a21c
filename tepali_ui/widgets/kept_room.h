#pragma once

class QLabel;
class QWidget;

namespace tepali {

/// Keeps `widget`'s room in its layout while it is hidden, so that showing it later moves none of
/// the controls around it: a finger aimed at a control before the change still lands on it.
void keepRoomWhenHidden(QWidget* widget);

/// The height that one line of `label`'s text takes in its font, within its margins.
int lineRoom(const QLabel* label);

/// Keeps room for one line of `label`'s text, in its font and within its margins, whether it is
/// hidden or shows no text: a line that comes and goes (an error, a difference) moves nothing. A
/// longer text still wraps onto more lines.
void keepLineRoom(QLabel* label);

} // namespace tepali
