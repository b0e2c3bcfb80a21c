#include "apps/tepali_pos/orders/parts/order_notice.h"

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

OrderNotice::OrderNotice(const QString& text, bool error, QWidget* parent)
    : QLabel(text, parent)
    , m_error(error) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    TextStyle style = TepaliTheme::light().text(TextRole::bodyMedium);
    style.font.setWeight(QFont::Bold);
    style.color = QColor::fromRgba(error ? TepaliColors::kDanger : TepaliColors::kInk);
    TepaliTheme::setTextStyle(this, style);
    const QColor fill = QColor::fromRgba(error ? TepaliColors::kDangerTint : TepaliColors::kSoftFill);
    const QColor border = QColor::fromRgba(error ? TepaliColors::kDanger : TepaliColors::kHairline);
    setStyleSheet(QStringLiteral("QLabel { background-color: %1; border: 1px solid %2; border-radius: 12px; "
                                 "padding: 10px 12px; }")
                      .arg(fill.name(QColor::HexRgb), border.name(QColor::HexRgb)));
}

} // namespace tepali
