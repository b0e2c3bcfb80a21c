#include "apps/tepali_pos/sale/ticket/ticket_panel_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "apps/tepali_pos/sale/parts/drawn_icon.h"
#include "apps/tepali_pos/sale/ticket/ticket_panel_input.h"
#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {

QColor panelMuted() {
    return QColor::fromRgba(TepaliColors::kMuted);
}

QColor panelInk() {
    return QColor::fromRgba(TepaliColors::kInk);
}

QColor panelAmberText() {
    return QColor(0x92, 0x40, 0x0E);
}

TextStyle panelStyle(TextRole role, QColor color, int weight, int pixelSize) {
    TextStyle style = TepaliTheme::light().text(role);
    style.color = std::move(color);
    if (weight >= 0) {
        style.font.setWeight(static_cast<QFont::Weight>(weight));
    }
    if (pixelSize > 0) {
        style.font.setPixelSize(pixelSize);
    }
    return style;
}

QLabel* panelLabel(const QString& text, TextStyle style, const QString& key) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    TepaliTheme::setTextStyle(label, style);
    if (!key.isEmpty()) {
        label->setObjectName(key);
    }
    return label;
}

QWidget* panelHairline(int inset) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(inset, 0, inset, 0);
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(TepaliColors::kHairline));
    line->setPalette(palette);
    row->addWidget(line);
    return holder;
}

QToolButton* panelIconButton(const QIcon& icon, const QString& tip, const QString& key) {
    auto* button = new QToolButton;
    button->setObjectName(key);
    button->setIcon(icon);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(kPanelTouchTarget, kPanelTouchTarget);
    return button;
}

QIcon ticketMenuIcon(TicketMenuIcon icon, const QColor& color) {
    constexpr int size = 20;
    return drawnIcon(size, [icon, color](QPainter& painter) {
        painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        switch (icon) {
        case TicketMenuIcon::swap:
            painter.drawLine(QPointF(4, 7), QPointF(16, 7));
            painter.drawLine(QPointF(13, 4), QPointF(16, 7));
            painter.drawLine(QPointF(13, 10), QPointF(16, 7));
            painter.drawLine(QPointF(4, 13), QPointF(16, 13));
            painter.drawLine(QPointF(7, 10), QPointF(4, 13));
            painter.drawLine(QPointF(7, 16), QPointF(4, 13));
            break;
        case TicketMenuIcon::link:
            painter.drawRoundedRect(QRectF(2, 7, 8, 6), 3, 3);
            painter.drawRoundedRect(QRectF(7, 7, 8, 6), 3, 3);
            painter.drawLine(QPointF(17, 2), QPointF(17, 8));
            painter.drawLine(QPointF(14, 5), QPointF(20, 5));
            break;
        case TicketMenuIcon::print:
            painter.drawRect(QRectF(6, 3, 8, 4));
            painter.drawRoundedRect(QRectF(3, 7, 14, 7), 2, 2);
            painter.drawRect(QRectF(6, 12, 8, 5));
            break;
        case TicketMenuIcon::block:
            painter.drawEllipse(QRectF(3, 3, 14, 14));
            painter.drawLine(QPointF(5.5, 14.5), QPointF(14.5, 5.5));
            break;
        }
    });
}

void showUnderKey(QWidget* widget, const QString& key, bool shown) {
    widget->setObjectName(shown ? key : QString());
    widget->setVisible(shown);
}

QString ticketActionKey(const QString& label) {
    if (label.startsWith(QStringLiteral("Cobrar "))) {
        return QStringLiteral("cobrar");
    }
    return label.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

} // namespace tepali
