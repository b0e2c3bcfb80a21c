/*
 * Draws the strip of category chips and reports taps on it. A tap only emits `categoryChosen`; the
 * chip drawn as chosen changes when the owner answers with `setCategories`. That call rebuilds the
 * chips only if the categories differ from those kept, then marks the choice on the chips there
 * are. Each chip paints itself from `m_selected` and keeps one width in both states.
 */
#include "apps/tepali_pos/sale/catalog/category_chips.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

#include "apps/tepali_pos/common/pos_surface.h"
#include "apps/tepali_pos/sale/parts/discard.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

constexpr int kChipHeight = 48;
constexpr int kDot = 8;

} // namespace

/// One chip in the colours of the point of sale's chips (tinted with a brand-purple ring when
/// chosen, white with a hairline otherwise); a dot in the category's colour.
class CategoryChip : public QPushButton {
public:
    CategoryChip(const QString& label, std::optional<QColor> dot, bool selected)
        : QPushButton(label)
        , m_dot(std::move(dot))
        , m_selected(selected) {
        setCursor(Qt::PointingHandCursor);
        setAutoDefault(false);
        setFocusPolicy(Qt::TabFocus);
        setCheckable(true);
        showSelected();
    }

    void setSelected(bool selected) {
        // `setCategories` calls this on every chip each time, so the chips whose state stays must
        // cost no new font, size or repaint.
        if (selected != m_selected) {
            m_selected = selected;
            showSelected();
            update();
        }
    }

    QSize sizeHint() const override { return sizeFor(textFont(TextRole::bodyHeavy)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ChipStyle chip = posTheme().chips();
        const qreal border = m_selected ? chip.selectedBorderWidth : chip.borderWidth;
        painter.setPen(QPen(QColor::fromRgba(m_selected ? chip.selectedBorder : chip.border), border));
        painter.setBrush(QColor::fromRgba(m_selected ? chip.selectedFill : chip.fill));
        // A pen draws half its width on each side of the path. Moved in by that half, the ring
        // stays whole inside the widget: a border of 2 needs 1.
        const qreal inset = border / 2;
        const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        // Sized for the chosen chip's bolder label, a chip centres what it shows.
        int left = (width() - sizeFor(font()).width()) / 2 + 16;
        // The dot and its gap take 8 + 8 = 16, as `sizeFor` counts them. Changed in one place
        // only, the content would no longer be centred.
        if (m_dot) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(*m_dot);
            painter.drawEllipse(QRectF(left, (height() - kDot) / 2.0, kDot, kDot));
            left += kDot + 8;
        }
        painter.setFont(font());
        painter.setPen(QColor::fromRgba(m_selected ? chip.selectedLabel : chip.label));
        painter.drawText(QRect(left, 0, width() - left, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    /// The chosen chip is checked and bolder; every chip is as wide as its bolder label, so that
    /// choosing one moves none beside it.
    void showSelected() {
        setChecked(m_selected);
        setFont(textFont(m_selected ? TextRole::bodyHeavy : TextRole::bodyStrong));
        // Measured with the bolder font, whichever font was just set.
        setDrawnButtonSize(this, sizeFor(textFont(TextRole::bodyHeavy)));
    }

    QSize sizeFor(const QFont& font) const {
        const int textWidth = QFontMetrics(font).horizontalAdvance(text());
        // With a label 60 wide: 16 + 16 + 60 + 16 = 108 with a dot, 92 without.
        return {16 + (m_dot ? kDot + 8 : 0) + textWidth + 16, kChipHeight};
    }

    std::optional<QColor> m_dot;
    bool m_selected;
};

CategoryChips::CategoryChips(QWidget* parent)
    : DragStrip(8, parent)
    , m_all(new CategoryChip(QStringLiteral("Todos"), std::nullopt, true)) {
    setObjectName(QStringLiteral("categorias"));
    m_all->setObjectName(QStringLiteral("categoria-todos"));
    connect(m_all, &QPushButton::clicked, this, [this] { Q_EMIT categoryChosen(std::nullopt); });
    add(m_all);
    // This stretch must stay the last item of the row: `setCategories` inserts its chips just
    // before it.
    row()->addStretch(1);
}

void CategoryChips::setCategories(const QList<ProductCategory>& categories,
                                  const std::optional<QString>& selectedId) {
    // Compares whole categories in order, so a new name, colour or position also rebuilds the
    // chips.
    if (categories != m_categories) {
        m_categories = categories;
        for (CategoryChip* chip : std::as_const(m_chips)) {
            // A chip's own tap may lead here through `categoryChosen`, and a button must not be
            // deleted while it is still emitting `clicked`.
            discardLater(chip);
        }
        m_chips.clear();
        for (const ProductCategory& category : categories) {
            auto* chip = new CategoryChip(category.name(), TepaliColors::category(category.color()),
                                          selectedId == category.id());
            chip->setObjectName(QStringLiteral("categoria-") + category.id());
            // The id is captured by value, as `category` refers to an element of the caller's
            // list.
            connect(chip, &QPushButton::clicked, this,
                    [this, id = category.id()] { Q_EMIT categoryChosen(id); });
            // Before the stretch that keeps the chips to the left.
            row()->insertWidget(row()->count() - 1, chip, 0, Qt::AlignVCenter);
            chip->show();
            m_chips.append(chip);
        }
    }
    m_all->setSelected(!selectedId.has_value());
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        m_chips[i]->setSelected(selectedId == m_categories[i].id());
    }
}

} // namespace tepali
