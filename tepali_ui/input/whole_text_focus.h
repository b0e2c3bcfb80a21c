#pragma once

class QLineEdit;

namespace tepali {

/// Makes `field` select its whole text whenever it takes the focus (a tap, Tab, the program, or
/// back from a dialog closed over it), so that the first key typed replaces what the program wrote
/// there rather than adding to it. A tap in the field while it already has the focus places the
/// cursor as usual, and a view that gives the focus back with the place it kept
/// (`resumeTyping`) sets that place after this. Again for the same field does nothing.
void selectWholeOnFocus(QLineEdit* field);

} // namespace tepali
