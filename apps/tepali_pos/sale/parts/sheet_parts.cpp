/*
 * Assembles the top and foot of a sheet as widgets without a parent, which the caller must place
 * in its own layout. `sheetTitle` stacks the texts beside the close button; `sheetActions` lines
 * up the caller's buttons on a `HairlineBand`, which paints its own background and line.
 */
#include "apps/tepali_pos/sale/parts/sheet_parts.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

HairlineBand::HairlineBand(bool lineBelow, QWidget* parent)
    : QWidget(parent)
    , m_lineBelow(lineBelow) {}

void HairlineBand::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(TepaliColors::kSurface));
    // Painted after the fill, which would otherwise cover it. The line takes the last pixel row,
    // `height() - 1`, or row 0.
    painter.fillRect(QRect(0, m_lineBelow ? height() - 1 : 0, width(), 1),
                     QColor::fromRgba(TepaliColors::kHairline));
}

QWidget* sheetTitle(const QString& title, const std::optional<QString>& subtitle, bool wide,
                    QWidget** subtitleLabel) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(kSheetSide, wide ? Space::m + Space::xxs : 0,
                               wide ? Space::m + Space::xxs : kSheetSide, Space::s);
    layout->setSpacing(Space::m);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(Space::xxs);
    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("titulo-hoja"));
    TepaliTheme::setTextStyle(titleLabel, TepaliTheme::light().text(TextRole::sheetTitle));
    titles->addWidget(titleLabel);
    // Made even without a subtitle, then left empty and hidden, so a caller that keeps
    // `subtitleLabel` can fill and show it later.
    QLabel* sub = label(subtitle.value_or(QString()), TextRole::noteSemi, Tone::muted,
                        QStringLiteral("subtitulo-hoja"));
    titles->addWidget(sub);
    if (subtitleLabel != nullptr) {
        *subtitleLabel = sub;
    }
    layout->addLayout(titles, 1);
    auto* close = new AdaptiveSheetClose;
    layout->addWidget(close, 0, Qt::AlignTop);
    // Shown or hidden once placed in the row: a widget shown before it has a parent opens as a window
    // of its own, which takes the keyboard from the program's window as it goes.
    sub->setVisible(subtitle.has_value());
    close->setVisible(wide);
    return row;
}

QWidget* sheetActions(const QList<QAbstractButton*>& buttons) {
    auto* bar = new HairlineBand(false);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(kSheetSide, Space::m, kSheetSide, Space::m);
    row->setSpacing(Space::m);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // The stretch goes before the last button: of three, two stand left and one right. A lone
        // button gets no stretch.
        if (i == buttons.size() - 1 && buttons.size() > 1) {
            row->addStretch(1);
        }
        // Placing a button in the row makes the bar its parent, and so its owner.
        row->addWidget(buttons[i]);
    }
    return bar;
}

} // namespace tepali
