#include "apps/tepali_pos/sale/catalog/cash_closed_banner.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "apps/tepali_pos/sale/parts/height_for_width.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/widgets/placed_by_hand.h"

namespace tepali {

namespace {

constexpr int kBannerPadding = Space::m + Space::xxs;
constexpr int kBannerCircle = 36;
constexpr int kBannerGap = Space::m;

/// An amber circle with a padlock, in the warning's tint and accent.
class LockCircle : public QWidget {
public:
    LockCircle() { setFixedSize(kBannerCircle, kBannerCircle); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const ToneColors warning = colorsOf(Tone::warning);
        painter.setBrush(QColor::fromRgba(warning.fill));
        painter.drawEllipse(QRectF(rect()));
        paintIcon(painter, TepaliIcon::padlock, QRectF(rect()).adjusted(8, 8, -8, -8),
                  QColor::fromRgba(warning.accent));
    }
};

} // namespace

CashClosedBanner::CashClosedBanner(bool mayOpenCash, QWidget* parent)
    : QWidget(parent)
    , m_icon(new LockCircle)
    , m_text(new QLabel) {
    // It places each of its children itself.
    setLaysOutChildren(this);
    setObjectName(QStringLiteral("banner-caja-cerrada"));
    m_icon->setParent(this);
    m_text->setParent(this);
    m_text->setObjectName(QStringLiteral("texto-caja-cerrada"));
    m_text->setWordWrap(true);
    m_text->setText(
        mayOpenCash
            ? QStringLiteral("Caja cerrada: ábrela para empezar a vender.")
            : QStringLiteral("Caja cerrada: pide a la cajera o al administrador que la abra para vender."));
    TepaliTheme::setTextStyle(m_text, {textFont(TextRole::bodyStrong), QColor::fromRgba(TepaliColors::kInk)});
    if (mayOpenCash) {
        m_open = new QPushButton(QStringLiteral("Abrir caja"), this);
        m_open->setObjectName(QStringLiteral("abrir-caja"));
        m_open->setAutoDefault(false);
        m_open->setCursor(Qt::PointingHandCursor);
        m_open->setMinimumSize(64, 48);
        setButtonVariant(m_open, ButtonVariant::filled);
        m_open->resize(m_open->sizeHint().expandedTo(QSize(64, 48)));
        connect(m_open, &QPushButton::clicked, this, &CashClosedBanner::openCashAsked);
    }
    setSizePolicy(heightForWidthPolicy());
}

bool CashClosedBanner::sideBySide() const {
    return width() >= kSideBySideFrom;
}

int CashClosedBanner::arrange(int width, bool apply) const {
    const bool beside = m_open != nullptr && width >= kSideBySideFrom;
    const int buttonWidth = m_open != nullptr ? m_open->width() : 0;
    const int textLeft = kBannerPadding + kBannerCircle + kBannerGap;
    const int textWidth =
        std::max(40, width - textLeft - kBannerPadding - (beside ? buttonWidth + kBannerGap : 0));
    const int textHeight = m_text->heightForWidth(textWidth);
    const int rowHeight = std::max({kBannerCircle, textHeight, beside ? 48 : 0});
    int height = kBannerPadding + rowHeight + kBannerPadding;
    if (m_open != nullptr && !beside) {
        height += 6 + 48;
    }
    if (apply) {
        m_icon->move(kBannerPadding, kBannerPadding + (rowHeight - kBannerCircle) / 2);
        m_text->setGeometry(textLeft, kBannerPadding + (rowHeight - textHeight) / 2, textWidth, textHeight);
        if (m_open != nullptr) {
            const int x = width - kBannerPadding - buttonWidth;
            m_open->setGeometry(
                x, beside ? kBannerPadding + (rowHeight - 48) / 2 : kBannerPadding + rowHeight + 6,
                buttonWidth, 48);
        }
    }
    return height;
}

int CashClosedBanner::heightForWidth(int width) const {
    return arrange(width, false);
}

QSize CashClosedBanner::sizeHint() const {
    return {600, arrange(600, false)};
}

void CashClosedBanner::resizeEvent(QResizeEvent*) {
    arrange(width(), true);
}

void CashClosedBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(TepaliColors::kHairline), 1));
    painter.setBrush(QColor::fromRgba(TepaliColors::kSurface));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::l, Radius::l);
}

} // namespace tepali
