#include "apps/tepali_pos/common/fitting_label.h"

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

void FittingLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    _fit();
}

void FittingLabel::_fit() {
    QFont fitted = m_font;
    while (fitted.pixelSize() > 10 && QFontMetrics(fitted).horizontalAdvance(text()) >
                                          width() - contentsMargins().left() - contentsMargins().right()) {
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
