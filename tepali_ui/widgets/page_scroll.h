#pragma once

class QScrollArea;
class QWidget;

namespace tepali {

/// Where a page's scroll area departs from the common one.
struct PageScrollLook {
    /// Keeps a horizontal bar for content that cannot narrow to the area.
    bool sideways = false;
    /// Leaves the viewport unpainted, for an area over a surface of its own.
    bool clear = false;
};

/// Sets `area` up as the scroll area of a page: no frame, the content resized to the area's width
/// (and to its height when shorter), no horizontal bar unless `look.sideways`, and a thin vertical
/// bar whose room is kept from the start and which shows only while there is something to scroll.
void setPageScroll(QScrollArea* area, PageScrollLook look = {});

/// Keeps what `area` shows still when its content grows shorter while it is scrolled (a part taken
/// away above the bottom of the view): the content keeps its height down to the bottom of the view,
/// the room the change left standing at its end, until a later change finds it scrolled back to
/// its top. A shorter content would otherwise scroll everything down under the finger.
void keepScrolledView(QScrollArea* area);

/// Scrolls the scroll areas around `widget`, innermost first, no further than needed for it to
/// show whole with `margin` around it while the view has room for both, or its start when it is
/// taller than the view.
void scrollIntoSight(QWidget* widget, int margin = 0);

} // namespace tepali
