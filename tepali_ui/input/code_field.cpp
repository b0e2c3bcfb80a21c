#include "tepali_ui/input/code_field.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

constexpr int kGap = 8;
constexpr int kMiddleGap = 14;

QString digitsOf(const QString& text) {
    QString digits;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            digits += c;
        }
    }
    return digits;
}

/// Draws the hidden field's text cursor zero pixels wide: the boxes show where the next digit goes.
class NoCursorStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        return metric == PM_TextCursorWidth ? 0 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

QString filterCode(const QString& previous, const QString& edited, int length) {
    const QString digits = digitsOf(edited);
    if (digits.size() <= length) {
        return digits;
    }
    if (digits.startsWith(previous)) {
        const QString added = digits.mid(previous.size());
        if (added.size() >= length) {
            return added.left(length);
        }
    }
    return digits.left(length);
}

TepaliCodeField::TepaliCodeField(QWidget* parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this)) {
    setFixedHeight(64);
    m_field->setObjectName(QStringLiteral("campo-codigo"));
    m_field->setAccessibleName(QStringLiteral("Código de %1 dígitos").arg(kLength));
    m_field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    m_field->setContextMenuPolicy(Qt::NoContextMenu);
    setFieldInvisible(m_field);
    auto* noCursor = new NoCursorStyle;
    noCursor->setParent(m_field);
    m_field->setStyle(noCursor);
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textEdited, this,
            [this](const QString& edited) { setCode(filterCode(m_previous, edited, kLength)); });
}

QString TepaliCodeField::code() const {
    return m_field->text();
}

void TepaliCodeField::setCode(const QString& code) {
    if (m_field->text() != code) {
        m_field->setText(code);
    }
    m_field->setCursorPosition(static_cast<int>(code.size()));
    if (code != m_previous) {
        m_previous = code;
        update();
        Q_EMIT codeChanged(code);
    }
}

void TepaliCodeField::setError(bool error) {
    m_error = error;
    update();
}

void TepaliCodeField::resizeEvent(QResizeEvent*) {
    m_field->setGeometry(rect());
}

void TepaliCodeField::showEvent(QShowEvent*) {
    m_field->setFocus();
}

bool TepaliCodeField::eventFilter(QObject*, QEvent* event) {
    // The active box follows the hidden field's focus.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        update();
    }
    return false;
}

void TepaliCodeField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal boxWidth = (width() - 4.0 * kGap - kMiddleGap) / kLength;
    const QString code = m_field->text();
    const bool focused = m_field->hasFocus();
    TextStyle digitStyle = TepaliTheme::light().text(TextRole::headlineMedium);
    painter.setFont(digitStyle.font);
    qreal x = 0;
    for (int i = 0; i < kLength; ++i) {
        const bool active = focused && (i == code.size() || (i == kLength - 1 && code.size() == kLength));
        const bool filled = i < code.size();
        const QRgb border = m_error
                                ? TepaliColors::kDanger
                                : (active || filled ? TepaliColors::kBrandPurple : TepaliColors::kHairline);
        const qreal borderWidth = active || m_error ? 2 : 1.5;
        const QRectF box(x + borderWidth / 2, borderWidth / 2, boxWidth - borderWidth,
                         height() - borderWidth);
        painter.setPen(QPen(QColor::fromRgba(border), borderWidth));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box, 14, 14);
        if (filled) {
            painter.setPen(QColor::fromRgba(TepaliColors::kBrandPurple));
            painter.drawText(box, Qt::AlignCenter, code.mid(i, 1));
        }
        x += boxWidth + (i == 2 ? kMiddleGap : kGap);
    }
}

} // namespace tepali
