/*
 * Draws a rounded banner with a padlock circle, a wrapped text and, for workers who may open the
 * cash, a button. There is no Qt layout: one function computes the geometry, and it either just
 * answers a height for the size queries or also moves the children on a resize or a change of
 * compact form. Since both uses share the same arithmetic, the height promised to the parent
 * layout matches the placement. A click on the button leaves the widget as a signal.
 */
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
#include "tepali_ui/widgets/layer_role.h"

namespace tepali {

namespace {

constexpr int kBannerPadding = Space::m + Space::xxs;
constexpr int kBannerCircle = 36;
constexpr int kBannerGap = Space::m;
/// The same on a short window.
constexpr int kCompactBannerPadding = Space::s + Space::xxs;
constexpr int kCompactBannerCircle = 28;
constexpr int kCompactBannerGap = Space::s;
/// The button's gap under the text when it stands there.
constexpr int kBannerButtonGap = Space::xs + Space::xxs;

/// An amber circle with a padlock, in the warning's tint and accent.
class LockCircle : public QWidget {
public:
    // Starts at the regular size, matching the banner's initial non-compact state; setCompact
    // resizes it later.
    LockCircle() { setFixedSize(kBannerCircle, kBannerCircle); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const ToneColors warning = colorsOf(Tone::warning);
        painter.setBrush(QColor::fromRgba(warning.fill));
        painter.drawEllipse(QRectF(rect()));
        // The inset scales with the circle: 36 / 4.5 leaves 8 pixels on each side and a 20 pixel
        // padlock, while the compact 28 gives about 6.2 and 15.6.
        const qreal inset = width() / 4.5;
        paintIcon(painter, TepaliIcon::padlock, QRectF(rect()).adjusted(inset, inset, -inset, -inset),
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
    // Without the permission m_open stays null, which arrange checks before it reserves room for a
    // button or places one.
    if (mayOpenCash) {
        m_open = new QPushButton(QStringLiteral("Abrir caja"), this);
        m_open->setObjectName(QStringLiteral("abrir-caja"));
        setLayerRole(m_open, LayerRole::actions);
        m_open->setAutoDefault(false);
        m_open->setCursor(Qt::PointingHandCursor);
        m_open->setMinimumSize(64, 48);
        setButtonVariant(m_open, ButtonVariant::filled);
        // No layout sizes the button, and arrange reads its width from the widget, so it needs its
        // real size here, after the variant is set and before the first arrange.
        m_open->resize(m_open->sizeHint().expandedTo(QSize(64, 48)));
        connect(m_open, &QPushButton::clicked, this, &CashClosedBanner::openCashAsked);
    }
    setSizePolicy(heightForWidthPolicy());
}

bool CashClosedBanner::sideBySide() const {
    return width() >= kSideBySideFrom;
}

void CashClosedBanner::setCompact(bool compact) {
    if (compact == m_compact) {
        return;
    }
    m_compact = compact;
    const int circle = compact ? kCompactBannerCircle : kBannerCircle;
    m_icon->setFixedSize(circle, circle);
    updateGeometry();
    // The banner's own size may stay the same after updateGeometry, and then no resize event would
    // come, so the children are placed again right away.
    arrange(width(), true);
}

// Works from the left: padding, circle, gap, text, then the button if it stands beside. The method
// can be const while moving widgets because it only changes the children behind the pointers. The
// circle is moved but not resized here, so setCompact must keep its size equal to the one chosen
// below.
int CashClosedBanner::arrange(int width, bool apply) const {
    const int padding = m_compact ? kCompactBannerPadding : kBannerPadding;
    const int circle = m_compact ? kCompactBannerCircle : kBannerCircle;
    const int gap = m_compact ? kCompactBannerGap : kBannerGap;
    // The limit is inclusive: at 520 the button stands beside the text, at 519 it goes under it.
    const bool beside = m_open != nullptr && width >= kSideBySideFrom;
    const int buttonWidth = m_open != nullptr ? m_open->width() : 0;
    const int textLeft = padding + circle + gap;
    // The floor of 40 keeps the text width positive when the banner is narrower than its fixed
    // parts.
    const int textWidth = std::max(40, width - textLeft - padding - (beside ? buttonWidth + gap : 0));
    const int textHeight = m_text->heightForWidth(textWidth);
    const int rowHeight = std::max({circle, textHeight, beside ? kTouchTarget : 0});
    int height = padding + rowHeight + padding;
    if (m_open != nullptr && !beside) {
        height += kBannerButtonGap + kTouchTarget;
    }
    if (apply) {
        // Each part is centred in the row by half the spare height: a 36 pixel circle in a 50
        // pixel row sits 7 pixels below the padding.
        m_icon->move(padding, padding + (rowHeight - circle) / 2);
        m_text->setGeometry(textLeft, padding + (rowHeight - textHeight) / 2, textWidth, textHeight);
        if (m_open != nullptr) {
            const int x = width - padding - buttonWidth;
            m_open->setGeometry(
                x, beside ? padding + (rowHeight - kTouchTarget) / 2 : padding + rowHeight + kBannerButtonGap,
                buttonWidth, kTouchTarget);
        }
    }
    return height;
}

int CashClosedBanner::heightForWidth(int width) const {
    return arrange(width, false);
}

QSize CashClosedBanner::sizeHint() const {
    // At 600 the button, if there is one, stands beside the text, so the hint describes the
    // one-row form.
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
    // The half-pixel inset centres the 1 pixel outline on whole pixels and keeps it from being cut
    // at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::l, Radius::l);
}

} // namespace tepali
