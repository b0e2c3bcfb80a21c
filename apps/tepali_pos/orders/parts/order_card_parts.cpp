#include "apps/tepali_pos/orders/parts/order_card_parts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/progress_ring.h"

namespace tepali {

QVBoxLayout* orderCard(QWidget* card, const QString& key, int borderWidth, QRgb border) {
    card->setObjectName(key);
    card->setAttribute(Qt::WA_StyledBackground);
    const QColor line = QColor::fromRgba(border ? border : TepaliColors::kHairline);
    card->setStyleSheet(QStringLiteral("QWidget#%1 { background-color: white; border: %2px solid %3; "
                                       "border-radius: 16px; }")
                            .arg(key, QString::number(borderWidth), line.name(QColor::HexRgb)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    return column;
}

QLabel* orderText(const QString& text, int pixels, QFont::Weight weight, bool muted, const QString& key) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!key.isEmpty()) {
        label->setObjectName(key);
    }
    TextStyle style = TepaliTheme::light().text(TextRole::bodyMedium);
    style.font.setPixelSize(pixels);
    style.font.setWeight(weight);
    style.color = QColor::fromRgba(muted ? TepaliColors::kMuted : TepaliColors::kInk);
    TepaliTheme::setTextStyle(label, style);
    return label;
}

QLabel* addOrderHeader(QVBoxLayout* column, const QString& place, const QString& ago) {
    auto* header = new QHBoxLayout;
    header->addWidget(orderText(place, 20, QFont::ExtraBold, false, QStringLiteral("lugar-pedido")), 1);
    QLabel* agoLabel = orderText(ago, 14, QFont::Normal, true, QStringLiteral("hace-pedido"));
    header->addWidget(agoLabel, 0, Qt::AlignTop);
    column->addLayout(header);
    return agoLabel;
}

void addOrderLines(QVBoxLayout* column, const QList<QrOrderLine>& lines) {
    for (const QrOrderLine& line : lines) {
        auto* row = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(orderText(QString::number(line.quantity()) + QStringLiteral(" × ") + line.name(), 16,
                                   QFont::ExtraBold, false, QStringLiteral("linea-pedido")));
        const QString detail = line.detail();
        if (!detail.isEmpty()) {
            texts->addWidget(
                orderText(detail, 14, QFont::Normal, true, QStringLiteral("detalle-linea-pedido")));
        }
        row->addLayout(texts, 1);
        row->addWidget(orderText((line.unitTotal() * line.quantity()).format(), 16, QFont::DemiBold, false),
                       0, Qt::AlignTop);
        column->addLayout(row);
    }
}

void addCustomerNote(QVBoxLayout* column, const QString& note) {
    QLabel* box = orderText(QStringLiteral("Nota del cliente: ") + note, 14, QFont::Normal, true,
                            QStringLiteral("nota-cliente"));
    box->setStyleSheet(
        QStringLiteral("QLabel { background-color: %1; border-radius: 10px; padding: 8px 10px; }")
            .arg(QColor::fromRgba(TepaliColors::kSoftFill).name(QColor::HexRgb)));
    column->addWidget(box);
}

void addOrderTotal(QVBoxLayout* column, const QString& label, Money total) {
    auto* divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background-color: %1; border: none;")
                               .arg(QColor::fromRgba(TepaliColors::kHairline).name(QColor::HexRgb)));
    column->addWidget(divider);
    auto* row = new QHBoxLayout;
    row->addWidget(orderText(label, 16, QFont::ExtraBold, false), 1);
    row->addWidget(orderText(total.format(), 16, QFont::ExtraBold, false, QStringLiteral("total-pedido")));
    column->addLayout(row);
}

void setButtonBusy(QPushButton* button, const QString& text, bool busy, const QString& ringKey) {
    auto* ring = button->findChild<ProgressRing*>();
    if (busy == (ring != nullptr)) {
        return;
    }
    if (busy) {
        button->setText(QString());
        ring = new ProgressRing(20, button);
        if (!ringKey.isEmpty()) {
            ring->setObjectName(ringKey);
        }
        auto* centre = new QHBoxLayout(button);
        centre->addWidget(ring, 0, Qt::AlignCenter);
        return;
    }
    delete button->layout();
    delete ring;
    button->setText(text);
}

} // namespace tepali
