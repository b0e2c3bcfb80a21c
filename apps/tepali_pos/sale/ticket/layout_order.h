#pragma once

#include <QList>

class QBoxLayout;
class QWidget;

namespace tepali {

/// Makes `widgets` the items of `layout` (a layout of widgets only), in their order, by taking out,
/// moving and putting in only the ones that differ: a list that gained or lost one widget costs that
/// one. What leaves the layout is hidden and stays with its parent; what enters it is shown.
void placeInOrder(QBoxLayout* layout, const QList<QWidget*>& widgets);

} // namespace tepali
