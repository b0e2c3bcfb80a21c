#include "tepali_ui/widgets/wrapped_label.h"

namespace tepali {

namespace {

constexpr qsizetype kWrappedWidthsKept = 16;

} // namespace

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

int WrappedLabel::heightForWidth(int width) const {
    // A polish that sets a padding changes the margins, not the text.
    if (text() != m_text || font() != m_font || contentsMargins() != m_margins) {
        m_heights.clear();
        m_text = text();
        m_font = font();
        m_margins = contentsMargins();
    }
    if (const auto known = m_heights.constFind(width); known != m_heights.cend()) {
        return *known;
    }
    const int height = QLabel::heightForWidth(width);
    // A layout asks a handful of widths; a window dragged wider would ask every one.
    if (m_heights.size() > kWrappedWidthsKept) {
        m_heights.clear();
    }
    m_heights.insert(width, height);
    return height;
}

} // namespace tepali
