/*
 * Draws the rows of the receipts list and tells the view how tall each one is. Both `paint` and
 * `sizeHint` get their measurements from `layoutOf`, which reads the row's texts from the model
 * and builds a `Layout` once for each distinct combination of texts, void state and width. Later
 * calls reuse it, so scrolling and repainting need not measure the text again. The two must agree
 * on the width and on the divider pixel, or rows would be drawn at a height they were not given.
 */
#include "apps/tepali_pos/receipts/receipt_row_delegate.h"

#include <optional>

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>

#include "apps/tepali_pos/receipts/receipts_list_model.h"
#include "tepali_ui/widgets/laid_out_text.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

constexpr int kReceiptRowMarginX = Space::l;
constexpr int kReceiptRowMarginY = Space::m;
constexpr int kReceiptRowGap = Space::m;
constexpr int kReceiptRowLineGap = Space::xxs;
constexpr qsizetype kReceiptRowLayoutsKept = 4000;

} // namespace

/// The texts and fonts of one row, and where each goes in a row of a given width.
struct ReceiptRowDelegate::Layout {
    explicit Layout(const LayoutKey& key)
        : title(key.title)
        , detail(key.detail)
        , total(key.total)
        , voided(key.voided)
        , titleFont(textFont(TextRole::lineHeavy))
        , detailFont(textFont(voided ? TextRole::noteStrong : TextRole::noteMedium))
        , totalFont(textFont(TextRole::figureXSmall)) {
        // Set before the total is measured and laid out, so that both use the final font.
        totalFont.setStrikeOut(voided);
        const QSize totalSize =
            QFontMetrics(totalFont).boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, total).size();
        // The total is measured first and takes the width it needs; title and detail wrap in what
        // remains between the margins and the gap.
        const int textWidth = key.width - 2 * kReceiptRowMarginX - kReceiptRowGap - totalSize.width();
        const int titleHeight = wrappedHeight(titleFont, title, textWidth);
        const int detailHeight = wrappedHeight(detailFont, detail, textWidth);
        // The taller of the two columns decides the row's height, so neither a long wrapped detail
        // nor the total is cut short.
        const int inner = std::max(titleHeight + kReceiptRowLineGap + detailHeight, totalSize.height());
        titleRect = QRect(kReceiptRowMarginX, kReceiptRowMarginY, textWidth, titleHeight);
        // `QRect::bottom()` is top + height - 1, hence the + 1: a title at top 10 with height 20
        // has bottom 29, and the line gap starts at 30. `right()` below works the same way.
        detailRect =
            QRect(kReceiptRowMarginX, titleRect.bottom() + 1 + kReceiptRowLineGap, textWidth, detailHeight);
        totalRect =
            QRect(titleRect.right() + 1 + kReceiptRowGap, kReceiptRowMarginY, totalSize.width(), inner);
        height = inner + 2 * kReceiptRowMarginY;
        titleText.emplace(title, titleFont, titleRect, true);
        detailText.emplace(detail, detailFont, detailRect, true);
        totalText.emplace(total, totalFont, totalRect, false);
    }

    static int wrappedHeight(const QFont& font, const QString& text, int width) {
        // In a very narrow row, or one of width 0, the text width turns negative; measuring then
        // uses a width of 1.
        return QFontMetrics(font)
            .boundingRect(0, 0, std::max(width, 1), 2000, Qt::AlignLeft | Qt::TextWordWrap, text)
            .height();
    }

    QString title;
    QString detail;
    QString total;
    // Must stay declared before the fonts: members are initialised in declaration order, and
    // `detailFont` reads it.
    bool voided;
    QFont titleFont;
    QFont detailFont;
    QFont totalFont;
    QRect titleRect;
    QRect detailRect;
    QRect totalRect;
    int height = 0;
    // Optional because the rectangles have to be measured before the texts can be laid out. The
    // constructor fills all three, so `paint` dereferences them without a check.
    std::optional<LaidOutText> titleText;
    std::optional<LaidOutText> detailText;
    std::optional<LaidOutText> totalText;
};

namespace {

/// The width the rows of `option`'s view are laid out at.
int rowWidthOf(const QStyleOptionViewItem& option) {
    if (option.rect.width() > 0) {
        return option.rect.width();
    }
    // Used when the option carries no width yet; without a view the width is 0.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    return view ? view->viewport()->width() : 0;
}

} // namespace

void ReceiptRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    painter->save();
    QRect tile = option.rect;
    if (index.row() > 0) {
        painter->fillRect(
            QRect(tile.left() + kReceiptRowMarginX, tile.top(), tile.width() - kReceiptRowMarginX, 1),
            QColor::fromRgba(TepaliColors::kHairline));
        // The divider takes the row's top pixel, the one `sizeHint` adds for every row but the
        // first, so the content starts below it.
        tile.setTop(tile.top() + 1);
    }
    // The current row shows only to a person moving with the keyboard, as a focus frame does.
    const bool focused = option.state.testFlag(QStyle::State_HasFocus) &&
                         option.state.testFlag(QStyle::State_KeyboardFocusChange);
    if (option.state.testFlag(QStyle::State_MouseOver) || focused) {
        painter->fillRect(tile, QColor::fromRgba(TepaliColors::kPage));
    }
    const Layout& row = layoutOf(index, tile.width());
    // Layout rectangles start at the row's own corner, not the view's, which lets one layout serve
    // wherever the row is scrolled to.
    painter->translate(tile.topLeft());
    painter->setPen(QColor::fromRgba(TepaliColors::kInk));
    row.titleText->draw(painter);
    painter->setPen(QColor::fromRgba(row.voided ? TepaliColors::kDanger : TepaliColors::kMuted));
    row.detailText->draw(painter);
    painter->setPen(QColor::fromRgba(row.voided ? TepaliColors::kMuted : TepaliColors::kInk));
    row.totalText->draw(painter);
    painter->restore();
}

ReceiptRowDelegate::~ReceiptRowDelegate() = default;

QSize ReceiptRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int divider = index.row() > 0 ? 1 : 0;
    // The height excludes the divider, so the same layout fits a first row and a later one.
    return {0, layoutOf(index, rowWidthOf(option)).height + divider};
}

const ReceiptRowDelegate::Layout& ReceiptRowDelegate::layoutOf(const QModelIndex& index, int width) const {
    // Bounded, since every text ever shown at every width would add one.
    if (m_layouts.size() > kReceiptRowLayoutsKept) {
        // Runs once 4001 layouts are held and drops them all, so a reference returned earlier must
        // not be kept across another call.
        m_layouts.clear();
    }
    // The key holds everything the layout is built from, so a sale whose texts change, or that is
    // voided, finds a new entry rather than a stale one.
    const LayoutKey key{.width = width,
                        .title = index.data(ReceiptsListModel::titleRole).toString(),
                        .detail = index.data(ReceiptsListModel::detailRole).toString(),
                        .total = index.data(ReceiptsListModel::totalRole).toString(),
                        .voided = index.data(ReceiptsListModel::voidedRole).toBool()};
    std::shared_ptr<const Layout>& known = m_layouts[key];
    if (!known) {
        known = std::make_shared<const Layout>(key);
    }
    return *known;
}

} // namespace tepali
