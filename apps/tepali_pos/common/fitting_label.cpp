#include "apps/tepali_pos/common/fitting_label.h"

#include <QEvent>
#include <QFontMetrics>

namespace tepali {

FittingLabel::FittingLabel(const QString& text, TextRole role, Tone tone, Qt::Alignment alignment,
                           QWidget* parent)
    : QLabel(text, parent)
    , m_font(textFont(role)) {
    setTextFormat(Qt::PlainText);
    setFont(m_font);
    setMinimumWidth(40);
    setTone(this, tone);
    setAlignment(alignment | Qt::AlignVCenter);
    setMinimumHeight(QFontMetrics(m_font).height());
}

void FittingLabel::showText(const QString& text) {
    if (text == this->text()) {
        return;
    }
    setText(text);
    _fit();
}

QSize FittingLabel::minimumSizeHint() const {
    return {40, QLabel::minimumSizeHint().height()};
}

int FittingLabel::widthAt(int pixels) const {
    QFont font = m_font;
    font.setPixelSize(pixels);
    // The text's whole extent, rounded up, as the label lays it out to draw it.
    return QFontMetrics(font).size(0, text()).width() + contentsMargins().left() + contentsMargins().right();
}

void FittingLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    _fit();
}

void FittingLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A tone set after the fit polishes the label again, and the style sheet hands it back the font
    // it had before: the figure would show at the role's size, cut.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        _fit();
    }
}

void FittingLabel::_fit() {
    QFont fitted = m_font;
    while (fitted.pixelSize() > kSmallestPixels && widthAt(fitted.pixelSize()) > width()) {
        fitted.setPixelSize(fitted.pixelSize() - 1);
    }
    if (font().pixelSize() != fitted.pixelSize()) {
        setFont(fitted);
    }
}

QLabel* fittingAmount(const QString& text, TextRole role, Tone tone, Qt::Alignment alignment) {
    return new FittingLabel(text, role, tone, alignment);
}

} // namespace tepali
