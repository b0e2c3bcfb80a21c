/*
 * Builds the frame of a scrolling page and fits out a search field. `destinationColumn` nests
 * owner, scroll area, page and a capped content widget, then hands back the innermost layout for
 * the caller to fill. `addSearchActions` lays two child widgets over a line edit and leaves a
 * filter object on it, which moves them when the field changes size.
 */
#include "apps/tepali_pos/common/destination_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QString>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/page_scroll.h"

namespace tepali {

namespace {

constexpr int kPageMaxWidth = 1000;
constexpr int kSearchIcon = 18;

/// Keeps a search field's mark at its start and its clear button at its end as the field resizes.
class SearchEnds : public QObject {
public:
    SearchEnds(QLineEdit* field, QWidget* mark, QWidget* clear)
        : QObject(field)
        , m_mark(mark)
        , m_clear(clear) {
        field->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            const auto* field = static_cast<QWidget*>(watched);
            // The mark and the button lie in no layout, so their places are worked out here: half
            // the spare height goes above each, and the button's right edge meets the field's.
            m_mark->move(Space::m + Space::xxs, (field->height() - m_mark->height()) / 2);
            m_clear->move(field->width() - m_clear->width(), (field->height() - m_clear->height()) / 2);
        }
        return false;
    }

private:
    QWidget* m_mark;
    QWidget* m_clear;
};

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
    // Only the vertical alignment is given, so on a page wider than the cap the content takes 1000
    // pixels and the spare width is split between both sides.
    centred->addWidget(content, 1, Qt::AlignTop);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    // The page goes in once its layout exists, as QScrollArea asks, and the scroll area owns it
    // from here.
    scroll->setWidget(page);
    return column;
}

void addSearchActions(QLineEdit* field) {
    const QColor muted = QColor::fromRgba(TepaliColors::kMuted);
    auto* mark = new IconView(TepaliIcon::search, kSearchIcon, muted, field);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt's own action buttons are 22 x 18, under a finger: the clear button is ours, a finger's reach
    // square at the field's end.
    auto* clear = new QToolButton(field);
    clear->setObjectName(QStringLiteral("borrar-busqueda"));
    clear->setToolTip(QStringLiteral("Borrar búsqueda"));
    clear->setAccessibleName(QStringLiteral("Borrar búsqueda"));
    clear->setIcon(iconOf(TepaliIcon::close, kSearchIcon, muted));
    clear->setIconSize(QSize(kSearchIcon, kSearchIcon));
    clear->setCursor(Qt::PointingHandCursor);
    // Pressing the button leaves the keyboard focus in the field, so typing can go on.
    clear->setFocusPolicy(Qt::NoFocus);
    setStyleProperty(clear, "look", QStringLiteral("bareRound"));
    clear->setFixedSize(kTouchTarget, kTouchTarget);
    // `textChanged` reports only later changes, so a field that already holds text needs this
    // first state.
    clear->setVisible(!field->text().isEmpty());
    // Clearing emits `textChanged` with an empty text, which hides the button through the
    // connection below.
    QObject::connect(clear, &QToolButton::clicked, field, &QLineEdit::clear);
    QObject::connect(field, &QLineEdit::textChanged, clear,
                     [clear](const QString& text) { clear->setVisible(!text.isEmpty()); });
    field->setTextMargins(kSearchIcon + Space::s, 0, kTouchTarget - Space::m, 0);
    // The field is the filter's parent and deletes it, so the pointer need not be kept.
    new SearchEnds(field, mark, clear);
}

} // namespace tepali
