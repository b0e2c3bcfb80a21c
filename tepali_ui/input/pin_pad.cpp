/*
 * Collects a PIN digit by digit from on-screen keys or a hardware keyboard and hands it over
 * whole. Both sources end in addDigit and deleteDigit, which change m_digits and then call
 * showCount, so the dots follow the count while the digits themselves are not shown. The last
 * digit empties the pad and emits completed, leaving it ready for another try. Errors go on a line
 * whose height is reserved beforehand.
 */
#include "tepali_ui/input/pin_pad.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/input/keypad_keys.h"
#include "tepali_ui/input/pad_key.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/widgets/layer_role.h"

namespace tepali {

namespace {

constexpr int kDot = 18;
constexpr int kDotSpace = 10;
constexpr int kErrorMargin = 10;

/// The row of dots, the first `filled` of them filled.
class PinDots : public QWidget {
public:
    // Each dot takes 18 + 2 * 10 = 38 pixels of width; the height leaves 2 pixels above and below
    // it.
    PinDots() { setFixedSize(TepaliPinPad::kLength * (kDot + 2 * kDotSpace), kDot + 4); }

    void setFilled(int filled) {
        m_filled = filled;
        setAccessibleName(QStringLiteral("PIN: %1 de %2 dígitos").arg(filled).arg(TepaliPinPad::kLength));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor brand = QColor::fromRgba(TepaliColors::kBrandPurple);
        painter.setPen(QPen(brand, 2));
        for (int i = 0; i < TepaliPinPad::kLength; ++i) {
            painter.setBrush(i < m_filled ? QBrush(brand) : QBrush(Qt::NoBrush));
            // The 2 pixel pen is centred on the outline, so a 16 pixel circle paints 18 pixels.
            // The first one starts at x = 11, the second at 49.
            painter.drawEllipse(QRectF(kDotSpace + i * (kDot + 2 * kDotSpace) + 1, 3, kDot - 2, kDot - 2));
        }
    }

private:
    int m_filled = 0;
};

/// A key of the pad, 72 by 64.
QPushButton* padKey(const QString& key, TepaliPinPad::Keys keys) {
    auto* button = new PadKey(keys == TepaliPinPad::Keys::compact ? QSize(72, kTouchTarget) : QSize(72, 64));
    button->setObjectName(key);
    // A held key types one digit, as a held hardware digit does.
    button->setAutoRepeat(false);
    return button;
}

} // namespace

TepaliPinPad::TepaliPinPad(Keys keys, QWidget* parent)
    : QWidget(parent) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* dots = new PinDots;
    m_dots = dots;
    setLayerRole(dots, LayerRole::typed);
    column->addWidget(dots, 0, Qt::AlignHCenter);

    m_error = new QLabel(QStringLiteral(" "));
    m_error->setObjectName(QStringLiteral("pin-error"));
    // A message is shown as it is written, with no markup read from it.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setAlignment(Qt::AlignCenter);
    // A message longer than the keypad is wide ("Marta tampoco tiene permiso para anular
    // productos") goes on a second line instead of being cut. The line keeps room for two lines
    // whatever it shows, so that the keys stay where the finger is when a message wraps.
    m_error->setWordWrap(true);
    m_error->setContentsMargins(0, kErrorMargin, 0, kErrorMargin);
    const QFont errorFont = textFont(TextRole::bodyStrong);
    // Measured as the label measures its text, which is taller than two line spacings.
    const int twoLines = QFontMetrics(errorFont)
                             .boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), Qt::TextWordWrap,
                                           QStringLiteral("0\n0"))
                             .height();
    // The minimum height must include the label's own margins: a text 40 pixels high needs 60.
    m_error->setMinimumHeight(twoLines + 2 * kErrorMargin);
    // Must be the font measured above, or the reserved height no longer fits two lines.
    TepaliTheme::setTextStyle(m_error, {errorFont, QColor::fromRgba(TepaliColors::kDanger)});
    column->addWidget(m_error);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(Space::l);
    grid->setVerticalSpacing(keys == Keys::compact ? Space::s : Space::l);
    for (int digit = 0; digit <= 9; ++digit) {
        const QString text = QString::number(digit);
        QPushButton* key = padKey(QStringLiteral("pin-tecla-") + text, keys);
        key->setText(text);
        connect(key, &QPushButton::clicked, this, [this, text] { addDigit(text); });
        if (digit == 0) {
            grid->addWidget(key, 3, 1);
        } else {
            // Digits 1 to 9 fill three rows from the top: 5 gives row 4 / 3 = 1 and column 4 % 3 =
            // 1, the centre. 0 goes under 8, with the erase key to its right.
            grid->addWidget(key, (digit - 1) / 3, (digit - 1) % 3);
        }
    }
    QPushButton* erase = padKey(QStringLiteral("pin-borrar"), keys);
    erase->setAccessibleName(QStringLiteral("Borrar"));
    erase->setIcon(iconOf(TepaliIcon::backspace, 26, QColor::fromRgba(TepaliColors::kInk)));
    erase->setIconSize(QSize(26, 26));
    connect(erase, &QPushButton::clicked, this, &TepaliPinPad::deleteDigit);
    grid->addWidget(erase, 3, 2);
    column->addLayout(grid);
    column->setAlignment(grid, Qt::AlignHCenter);

    // With no point or Enter action, those keys are not taken and go on to the focused control.
    m_keys = new TepaliKeypadKeys({
                                      .onDigit = [this](const QString& digit) { addDigit(digit); },
                                      .onBackspace = [this] { deleteDigit(); },
                                      .onPoint = {},
                                      .onEnter = {},
                                  },
                                  content, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_keys, 0, Qt::AlignCenter);
    // Gives the dots their accessible name before any digit is typed.
    showCount();
}

void TepaliPinPad::setInputEnabled(bool enabled) {
    // The flag stops tapped digits, since the keys stay clickable; the call below stops hardware
    // keys. Digits already typed are kept.
    m_enabled = enabled;
    m_keys->setKeysEnabled(enabled);
}

void TepaliPinPad::setError(const std::optional<QString>& error) {
    m_error->setText(error.value_or(QStringLiteral(" ")));
}

void TepaliPinPad::addDigit(const QString& digit) {
    if (!m_enabled || m_digits.size() >= kLength) {
        return;
    }
    m_digits += digit;
    if (m_digits.size() == kLength) {
        // The PIN is copied and the pad emptied before the signal, so a slot finds it ready for
        // the next entry, and nothing here touches the pad after the slot returns. With a length
        // of 4 the dots would show 1, 2, 3 and then none.
        const QString pin = m_digits;
        m_digits.clear();
        showCount();
        Q_EMIT completed(pin);
        return;
    }
    showCount();
}

void TepaliPinPad::deleteDigit() {
    if (!m_digits.isEmpty()) {
        m_digits.chop(1);
        showCount();
    }
}

void TepaliPinPad::showCount() {
    // The cast relies on m_dots pointing to the PinDots made in the constructor.
    static_cast<PinDots*>(m_dots)->setFilled(static_cast<int>(m_digits.size()));
}

} // namespace tepali
