/*
 * Takes a numeric code through one invisible line edit and paints it as a row of boxes. An edit
 * goes through filterCode() into setCode(), which writes the cleaned text back and emits
 * codeChanged() only when the code differs from m_previous. A new code, setError() and a focus
 * change each end in restyle(), which animates from m_from to m_to while paintEvent() blends the
 * two.
 */
#include "tepali_ui/input/code_field.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

constexpr int kGap = 8;
constexpr int kMiddleGap = 14;

// ASCII digits only; QChar::isDigit() would also accept those of other scripts.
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
    // When the old code still leads, what follows it is judged alone: "12" edited to "12123456"
    // adds six digits, which become the code. "123" edited to "1234567" adds only four, so the
    // first six of the whole are kept.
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
    , m_field(new QLineEdit(this))
    , m_change(new QVariantAnimation(this)) {
    setFixedHeight(64);
    m_change->setStartValue(0.0);
    m_change->setEndValue(1.0);
    m_change->setDuration(120);
    connect(m_change, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // Both lists need one look per box before the event filter is installed, because restyle()
    // indexes them.
    m_to = targetLooks();
    m_from = m_to;
    m_field->setObjectName(QStringLiteral("campo-codigo"));
    m_field->setAccessibleName(QStringLiteral("Código de %1 dígitos").arg(kLength));
    m_field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    m_field->setContextMenuPolicy(Qt::NoContextMenu);
    setFieldInvisible(m_field);
    auto* noCursor = new NoCursorStyle;
    // QWidget::setStyle() does not take ownership; as a child, the style is deleted with the line
    // edit.
    noCursor->setParent(m_field);
    m_field->setStyle(noCursor);
    m_field->installEventFilter(this);
    // textEdited is not emitted for setText(), so the write-back in setCode() does not re-enter
    // this slot.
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
        restyle();
        Q_EMIT codeChanged(code);
    }
}

void TepaliCodeField::setError(bool error) {
    m_error = error;
    restyle();
}

QList<TepaliCodeField::BoxLook> TepaliCodeField::targetLooks() const {
    const qsizetype typed = m_field->text().size();
    const bool focused = m_field->hasFocus();
    QList<BoxLook> looks;
    for (int i = 0; i < kLength; ++i) {
        // A full code has no next box, so the last one stays active. With focus, no error and two
        // digits, boxes 0 and 1 are purple at 1.5, box 2 purple at 2.0, the rest hairline.
        const bool active = focused && (i == typed || (i == kLength - 1 && typed == kLength));
        const bool filled = i < typed;
        const QRgb border = m_error
                                ? TepaliColors::kDanger
                                : (active || filled ? TepaliColors::kBrandPurple : TepaliColors::kHairline);
        looks.append({QColor::fromRgba(border), active || m_error ? 2.0 : 1.5});
    }
    return looks;
}

void TepaliCodeField::restyle() {
    // Freezes the current blend as the new start, so a change arriving midway does not jump: a
    // width going from 1.5 to 2.0 restarts from 1.75 at t = 0.5. This must come before m_to is
    // replaced and before stop(), after which t would be 1.0.
    const qreal t =
        m_change->state() == QAbstractAnimation::Running ? m_change->currentValue().toReal() : 1.0;
    for (int i = 0; i < kLength; ++i) {
        m_from[i] = {TepaliColors::blend(m_from[i].border, m_to[i].border, t),
                     m_from[i].width + (m_to[i].width - m_from[i].width) * t};
    }
    m_to = targetLooks();
    m_change->stop();
    m_change->start();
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
        restyle();
    }
    return false;
}

void TepaliCodeField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Six boxes leave five gaps, the third one wider: at width 376 each box gets (376 - 32 - 14) /
    // 6 = 55, and the fourth starts at 195.
    const qreal boxWidth = (width() - 4.0 * kGap - kMiddleGap) / kLength;
    const QString code = m_field->text();
    const qreal t =
        m_change->state() == QAbstractAnimation::Running ? m_change->currentValue().toReal() : 1.0;
    painter.setFont(TepaliTheme::light().text(TextRole::headlineMedium).font);
    qreal x = 0;
    for (int i = 0; i < kLength; ++i) {
        const qreal borderWidth = m_from[i].width + (m_to[i].width - m_from[i].width) * t;
        // Inset by half the pen width, since the stroke is centred on the outline and would
        // otherwise be clipped at the widget's edge.
        const QRectF box(x + borderWidth / 2, borderWidth / 2, boxWidth - borderWidth,
                         height() - borderWidth);
        painter.setPen(QPen(TepaliColors::blend(m_from[i].border, m_to[i].border, t), borderWidth));
        painter.setBrush(QColor::fromRgba(TepaliColors::kSurface));
        painter.drawRoundedRect(box, Radius::control, Radius::control);
        if (i < code.size()) {
            painter.setPen(QColor::fromRgba(TepaliColors::kBrandPurple));
            painter.drawText(box, Qt::AlignCenter, code.mid(i, 1));
        }
        x += boxWidth + (i == 2 ? kMiddleGap : kGap);
    }
}

} // namespace tepali
