#include "tepali_ui/widgets/settings_cards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "tepali_ui/widgets/pos_section_card.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_fonts.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

QLabel* cardText(const QString& text, int pixelSize, QFont::Weight weight, QRgb color) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font(TepaliFonts::textFamily());
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    TepaliTheme::setTextStyle(label, {font, QColor::fromRgba(color)});
    return label;
}

QVBoxLayout* flatColumn(QWidget* owner) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    return column;
}

} // namespace

SettingsIconTile::SettingsIconTile(TepaliIcon icon, QColor iconColor, QColor background, int size,
                                   QWidget* parent)
    : RoundedSurface(std::move(background), 0.3 * size, std::nullopt, parent) {
    setFixedSize(size, size);
    auto* view = new IconView(icon, qRound(0.55 * size), std::move(iconColor), this);
    view->move((size - view->width()) / 2, (size - view->height()) / 2);
}

SettingsInfoCard::SettingsInfoCard(std::optional<QString> title,
                                   const QList<std::pair<QString, QString>>& rows, QWidget* parent)
    : RoundedSurface(Qt::white, 16, QColor::fromRgba(TepaliColors::kHairline), parent) {
    QVBoxLayout* column = flatColumn(this);
    if (title) {
        QLabel* heading = cardText(*title, 16, QFont::ExtraBold, TepaliColors::kInk);
        heading->setContentsMargins(16, 14, 16, 12);
        column->addWidget(heading);
        column->addWidget(new HairlineDivider);
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            column->addWidget(new HairlineDivider(16));
        }
        auto* row = new QHBoxLayout;
        row->setContentsMargins(16, 14, 16, 14);
        row->setSpacing(16);
        row->addWidget(cardText(rows[i].first, 15, QFont::Normal, TepaliColors::kMuted), 1, Qt::AlignTop);
        QLabel* value = cardText(rows[i].second, 15, QFont::Bold, TepaliColors::kInk);
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
        row->addWidget(value, 1, Qt::AlignTop);
        column->addLayout(row);
    }
}

SettingsCard::SettingsCard(std::optional<QString> title, std::optional<TepaliIcon> icon, QWidget* body,
                           QWidget* parent)
    : QWidget(parent) {
    QVBoxLayout* outer = flatColumn(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (!title) {
        auto* box = new RoundedSurface(Qt::white, 16, QColor::fromRgba(TepaliColors::kHairline));
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(16, 16, 16, 16);
        inner->addWidget(body);
        outer->addWidget(box);
        return;
    }
    auto* padded = new QWidget;
    auto* inner = new QVBoxLayout(padded);
    inner->setContentsMargins(16, 14, 16, 16);
    inner->addWidget(body);
    QWidget* leading = icon ? new IconView(*icon, 20, QColor::fromRgba(TepaliColors::kBrandPurple)) : nullptr;
    outer->addWidget(new PosSectionCard({padded}, title, leading));
}

} // namespace tepali
