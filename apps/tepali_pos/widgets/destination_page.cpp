/*
 * Builds the frame of a scrolling page inside `owner` and returns the empty column that the caller
 * fills. The page follows the viewport's width, while the content inside it stops growing at
 * `kMaxWidth`.
 */
#include "apps/tepali_pos/widgets/destination_page.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace tepali {

namespace {

constexpr int kMaxWidth = 1000;

} // namespace

QVBoxLayout* destinationColumn(QWidget* owner, QScrollArea* scroll, const QString& pageKey, int spacing) {
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    page->setObjectName(pageKey);
    auto* centred = new QHBoxLayout(page);
    centred->setContentsMargins(16, 20, 16, 32);
    auto* content = new QWidget;
    content->setMaximumWidth(kMaxWidth);
    // With 16 at each side, a 960 wide viewport gives 928 of content and a 1200 wide one gives
    // 1000, not 1168.
    centred->addWidget(content, 1, Qt::AlignTop);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    scroll->setWidget(page);
    return column;
}

} // namespace tepali
