#pragma once

class QScrollArea;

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

} // namespace tepali
