#include "apps/tepali_pos/receipts/wrapped_label.h"

namespace tepali {

namespace {

constexpr qsizetype kWidthsKept = 16;

} // namespace

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

int WrappedLabel::heightForWidth(int width) const {
    if (text() != m_text || font() != m_font) {
        m_heights.clear();
        m_text = text();
        m_font = font();
    }
    if (const auto known = m_heights.constFind(width); known != m_heights.cend()) {
        return *known;
    }
    const int height = QLabel::heightForWidth(width);
    // A layout asks a handful of widths; a window dragged wider would ask every one.
    if (m_heights.size() > kWidthsKept) {
        m_heights.clear();
    }
    m_heights.insert(width, height);
    return height;
}

} // namespace tepali
