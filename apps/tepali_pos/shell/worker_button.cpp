/*
 * Shows who is signed in as a pill-shaped button with two layouts, chosen by the width of the
 * window. `showsName` makes that choice, and the size hint, the placing of the children and the
 * painting each ask it, so they have to agree on one answer. The labels draw the texts, while the
 * pill, the circle behind the initial and the swap mark are painted by the button itself.
 */
#include "apps/tepali_pos/shell/worker_button.h"

#include <QLabel>
#include <QPainter>

#include "apps/tepali_pos/common/format/name_initial.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/widgets/placed_by_hand.h"

namespace tepali {

namespace {

constexpr int kHeight = kTouchTarget;
constexpr int kCircle = 36;
constexpr int kInset = 4;
constexpr int kTextGap = 10;
constexpr int kMaxTextWidth = 180;
constexpr int kSwapSize = 18;
constexpr int kSwapGap = 8;
constexpr int kEndPadding = 14;

} // namespace

WorkerButton::WorkerButton(const PosWorker& worker, QWidget* parent)
    : QAbstractButton(parent)
    , m_initial(new QLabel(nameInitial(worker.name()), this))
    , m_name(new ElidedLabel(worker.name(), 1, this))
    , m_role(new ElidedLabel(worker.roleName(), 1, this)) {
    // It places each of its children itself.
    setLaysOutChildren(this);
    setObjectName(QStringLiteral("boton-trabajador"));
    const QString label = QStringLiteral("Cambiar trabajador: ") + worker.name();
    setToolTip(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // A tap leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);

    m_initial->setObjectName(QStringLiteral("inicial-trabajador"));
    m_initial->setTextFormat(Qt::PlainText);
    m_initial->setAlignment(Qt::AlignCenter);
    m_initial->setFont(textFont(TextRole::titleMediumHeavy));
    setTone(m_initial, Tone::brand);
    m_name->setObjectName(QStringLiteral("nombre-trabajador"));
    TepaliTheme::setTextStyle(m_name,
                              {textFont(TextRole::bodyHeavy), QColor::fromRgba(TepaliColors::kSurface)});
    m_role->setObjectName(QStringLiteral("rol-trabajador"));
    TepaliTheme::setTextStyle(
        m_role, {textFont(TextRole::workerRole), QColor::fromRgba(TepaliColors::kOnGradientMuted)});
    for (QWidget* part :
         {static_cast<QWidget*>(m_initial), static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_role)}) {
        // Presses on the labels go through to the button, so its whole surface acts as one target.
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

// Measures the window and not the button, whose own width depends on this answer. A window of 1000
// pixels shows the name, one of 999 does not.
bool WorkerButton::showsName() const {
    return window()->width() >= kWideFrom;
}

QSize WorkerButton::sizeHint() const {
    if (!showsName()) {
        return {kHeight, kHeight};
    }
    // The fixed parts add up to 90 pixels (4 + 36 + 10 + 8 + 18 + 14), so with the text capped at
    // 180 the button asks for at most 270.
    const int textWidth =
        std::min(kMaxTextWidth, std::max(m_name->sizeHint().width(), m_role->sizeHint().width()));
    return {kInset + kCircle + kTextGap + textWidth + kSwapGap + kSwapSize + kEndPadding, kHeight};
}

void WorkerButton::resizeEvent(QResizeEvent*) {
    const bool wide = showsName();
    const int circleLeft = wide ? kInset : (width() - kCircle) / 2;
    m_initial->setGeometry(circleLeft, (height() - kCircle) / 2, kCircle, kCircle);
    m_name->setVisible(wide);
    m_role->setVisible(wide);
    if (wide) {
        const int left = kInset + kCircle + kTextGap;
        // A button 200 wide leaves 110 for the text. Below 90 the result would be negative and is
        // held at 0.
        const int textWidth = std::max(0, width() - left - kSwapGap - kSwapSize - kEndPadding);
        const int nameHeight = m_name->sizeHint().height();
        const int roleHeight = m_role->sizeHint().height();
        const int top = (height() - nameHeight - roleHeight) / 2;
        m_name->setGeometry(left, top, textWidth, nameHeight);
        m_role->setGeometry(left, top + nameHeight, textWidth, roleHeight);
    }
}

void WorkerButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = QColor::fromRgba(TepaliColors::kSurface);
    fill.setAlphaF(isDown() ? 0.2 : 0.12);
    QColor border = QColor::fromRgba(TepaliColors::kSurface);
    border.setAlphaF(0.2);
    // Moved in by half a pixel on each side, so that the border, one pixel wide, falls inside the
    // widget and is not cut off.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(TepaliColors::kSurface));
    painter.drawEllipse(QRectF(m_initial->geometry()));
    if (showsName()) {
        // Mirrors the space kept free in `resizeEvent`: at a width of 270 the text ends at 230 and
        // the mark starts at 238, the gap of 8.
        const QRectF swap(width() - kEndPadding - kSwapSize, (height() - kSwapSize) / 2.0, kSwapSize,
                          kSwapSize);
        paintIcon(painter, TepaliIcon::trade, swap, QColor::fromRgba(TepaliColors::kSurface));
    }
}

} // namespace tepali
