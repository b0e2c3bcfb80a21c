#pragma once

class QLineEdit;
class QString;

namespace tepali {

/// Makes the text the program writes into `field` (an amount it proposes) give way to the first key
/// typed, however the field holds or takes the focus:
/// - whenever the program writes the field's text (`setText`, `showWritten`), its whole text is
///   selected while the field has the focus, and is the program's for the next focus or key (a
///   field without the focus holds no selection: it gets one as the focus or the keys come);
/// - a tap in the field selects its whole text while that text is still the program's, also when
///   the field already had the focus; once the person edited it, a tap places the cursor;
/// - the focus given by Tab, by the program or back from a dialog closed over the field selects
///   the whole text; back from the field's own menu (paste, select all) keeps what was chosen there.
/// A view that gives the focus back with the place it kept (`resumeTyping`) sets that place after
/// this. Again for the same field does nothing.
void selectWholeOnFocus(QLineEdit* field);

/// Whether the text the program writes into `field` gives way to the first key (`selectWholeOnFocus`).
bool replacesWrittenText(const QLineEdit* field);

/// Writes `text` into `field` as the program's own, selected whole so that the first key replaces
/// it, also when the field already holds that text (which `setText` would leave with the cursor at
/// its end, its selection dropped). For a field made with `selectWholeOnFocus`.
void showWritten(QLineEdit* field, const QString& text);

} // namespace tepali
