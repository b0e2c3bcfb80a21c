#include "apps/tepali_pos/common/destination_page.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/page_scroll.h"

namespace tepali {

namespace {

constexpr int kPageMaxWidth = 1000;

} // namespace

QVBoxLayout* destinationColumn(QWidget* owner, QScrollArea* scroll, const QString& pageKey, int spacing) {
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    setPageScroll(scroll);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    page->setObjectName(pageKey);
    auto* centred = new QHBoxLayout(page);
    centred->setContentsMargins(Space::l, Space::l + Space::xs, Space::l, Space::xxl);
    auto* content = new QWidget;
    content->setMaximumWidth(kPageMaxWidth);
    centred->addWidget(content, 1, Qt::AlignTop);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    scroll->setWidget(page);
    return column;
}

void addSearchActions(QLineEdit* field) {
    const QColor muted = QColor::fromRgba(TepaliColors::kMuted);
    field->addAction(iconOf(TepaliIcon::search, 18, muted), QLineEdit::LeadingPosition);
    QAction* clear = field->addAction(iconOf(TepaliIcon::close, 18, muted), QLineEdit::TrailingPosition);
    clear->setObjectName(QStringLiteral("borrar-busqueda"));
    clear->setToolTip(QStringLiteral("Borrar búsqueda"));
    clear->setVisible(!field->text().isEmpty());
    QObject::connect(clear, &QAction::triggered, field, &QLineEdit::clear);
    QObject::connect(field, &QLineEdit::textChanged, clear,
                     [clear](const QString& text) { clear->setVisible(!text.isEmpty()); });
}

} // namespace tepali
