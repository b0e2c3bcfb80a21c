#pragma once

class QKeyEvent;
class QWidget;

namespace tepali {

/// Whether `widget` shows whole inside every scroll area around it.
bool isWholeInView(const QWidget* widget);

/// Makes `field` give up the focus whenever it stops showing whole in the scroll areas around it
/// (rows added above it push it below the fold, or the person scrolls it away): the field being
/// typed into is one the person sees. What was typed is not lost for that: the next key that types
/// (a character or Backspace) while nothing holds the focus brings the field back into sight and
/// goes on in it, with its cursor and selection as the view left them (`resumeTyping`), unless the
/// person tapped something else meanwhile (another field; a control, unless what it opened was a
/// dialog over the field's layer; not a scroll bar) or the program wrote the field anew. An amount
/// field whose written text gives way to the first key (`selectWholeOnFocus`) keeps waiting when
/// the program writes it, and the key then replaces what was written. A tap on the field gives the
/// focus back too. Again for the same field does nothing.
void keepFocusOnlyInView(QWidget* field);

/// Whether `key` goes on in `field` because the view took the focus from it (see
/// `keepFocusOnlyInView`): then the field is back in sight with its focus, cursor and selection,
/// and has had the key. False, and nothing done, for any other key or field, or once the person
/// acted elsewhere. For a layer's own rule on a key typed while nothing holds the focus, which
/// would otherwise act before the field has the key back.
bool resumeTyping(QWidget* field, QKeyEvent* key);

} // namespace tepali
