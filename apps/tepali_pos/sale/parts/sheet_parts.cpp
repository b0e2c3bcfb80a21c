#include "apps/tepali_pos/sale/parts/sheet_parts.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_fonts.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

HairlineBand::HairlineBand(bool lineBelow, QWidget* parent)
    : QWidget(parent)
    , m_lineBelow(lineBelow) {}

void HairlineBand::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, m_lineBelow ? height() - 1 : 0, width(), 1),
                     QColor::fromRgba(TepaliColors::kHairline));
}

QWidget* sheetTitle(const QString& title, const std::optional<QString>& subtitle, bool wide,
                    QWidget** subtitleLabel) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(20, wide ? 14 : 0, wide ? 14 : 20, 8);
    layout->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("titulo-hoja"));
    QFont font(TepaliFonts::displayFamily());
    font.setPixelSize(22);
    font.setWeight(QFont::ExtraBold);
    TepaliTheme::setTextStyle(titleLabel, {font, QColor::fromRgba(TepaliColors::kBrandPurple)});
    titles->addWidget(titleLabel);
    auto* sub = new QLabel(subtitle.value_or(QString()));
    sub->setObjectName(QStringLiteral("subtitulo-hoja"));
    QFont small(TepaliFonts::textFamily());
    small.setPixelSize(13);
    small.setWeight(QFont::DemiBold);
    TepaliTheme::setTextStyle(sub, {small, QColor::fromRgba(TepaliColors::kMuted)});
    sub->setVisible(subtitle.has_value());
    titles->addWidget(sub);
    if (subtitleLabel != nullptr) {
        *subtitleLabel = sub;
    }
    layout->addLayout(titles, 1);
    auto* close = new AdaptiveSheetClose;
    close->setVisible(wide);
    layout->addWidget(close, 0, Qt::AlignTop);
    return row;
}

QWidget* sheetActions(const QList<QAbstractButton*>& buttons) {
    auto* bar = new HairlineBand(false);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(12);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (i == buttons.size() - 1 && buttons.size() > 1) {
            row->addStretch(1);
        }
        row->addWidget(buttons[i]);
    }
    return bar;
}

} // namespace tepali
