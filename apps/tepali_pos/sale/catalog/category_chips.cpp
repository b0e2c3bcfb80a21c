#include "apps/tepali_pos/sale/catalog/category_chips.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

#include "apps/tepali_pos/common/pos_surface.h"
#include "apps/tepali_pos/sale/parts/discard.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_fonts.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

constexpr int kChipHeight = 48;
constexpr int kDot = 8;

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
        setChecked(selected);
        QFont font(TepaliFonts::textFamily());
        font.setPixelSize(14);
        font.setWeight(selected ? QFont::ExtraBold : QFont::Bold);
        setFont(font);
        setDrawnButtonSize(this, sizeHint());
    }

    QSize sizeHint() const override {
        const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
        return {16 + (m_dot ? kDot + 8 : 0) + textWidth + 16, kChipHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ChipStyle chip = posTheme().chips();
        const qreal border = m_selected ? chip.selectedBorderWidth : chip.borderWidth;
        painter.setPen(QPen(QColor::fromRgba(m_selected ? chip.selectedBorder : chip.border), border));
        painter.setBrush(QColor::fromRgba(m_selected ? chip.selectedFill : chip.fill));
        const qreal inset = border / 2;
        const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        int left = 16;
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
    std::optional<QColor> m_dot;
    bool m_selected;
};

} // namespace

CategoryChips::CategoryChips(std::function<void(std::optional<QString>)> onChanged, QWidget* parent)
    : DragStrip(8, parent)
    , m_onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("categorias"));
}

void CategoryChips::setCategories(const QList<ProductCategory>& categories,
                                  const std::optional<QString>& selectedId) {
    if (m_built && categories == m_categories && selectedId == m_selectedId) {
        return;
    }
    m_built = true;
    m_categories = categories;
    m_selectedId = selectedId;
    while (QLayoutItem* item = row()->takeAt(0)) {
        discardLater(item->widget());
        delete item;
    }
    auto* all = new CategoryChip(QStringLiteral("Todos"), std::nullopt, !selectedId.has_value());
    all->setObjectName(QStringLiteral("categoria-todos"));
    connect(all, &QPushButton::clicked, this, [this] { m_onChanged(std::nullopt); });
    add(all);
    for (const ProductCategory& category : categories) {
        auto* chip = new CategoryChip(category.name(), TepaliColors::category(category.color()),
                                      selectedId == category.id());
        chip->setObjectName(QStringLiteral("categoria-") + category.id());
        connect(chip, &QPushButton::clicked, this, [this, id = category.id()] { m_onChanged(id); });
        add(chip);
    }
    row()->addStretch(1);
}

} // namespace tepali
