#pragma once

class QApplication;

namespace tepali {

/// Makes a field that hides while it holds the focus (a free text that goes when another choice is
/// tapped) give the focus to no control, rather than to the next one as Qt would: the keys typed next
/// go where they go with nothing focused (a keypad's amount), and Enter presses no button the person
/// did not reach. A layer or window that hides whole hands its focus on as it always did. Once for the
/// whole application; again does nothing.
void dropFocusOfHiddenFields(QApplication& application);

} // namespace tepali
