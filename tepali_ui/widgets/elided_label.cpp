/*
 * Breaks the text into lines afresh from the current width and font each time they are needed.
 * Painting, the height for a width and the cut check share that one routine, so they agree on
 * where lines end. No lines are stored, so a new text only needs a geometry update and a repaint.
 */
#include "tepali_ui/widgets/elided_label.h"

#include <QPainter>
#include <QTextLayout>

namespace tepali {

ElidedLabel::ElidedLabel(QString text, int maxLines, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_maxLines(maxLines) {
    // The width hint is ignored: the layout decides the width and the text adapts to it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setAccessibleName(m_text);
    if (maxLines > 1) {
        QSizePolicy policy = sizePolicy();
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
}

void ElidedLabel::setText(const QString& text) {
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QStringList ElidedLabel::linesAt(int width) const {
    QStringList lines;
    QTextLayout layout(m_text, font());
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With a limit of 2, one stored line makes this the last: it takes all the remaining text,
        // shortened only if it is too wide.
        if (lines.size() == m_maxLines - 1) {
            lines.append(fontMetrics().elidedText(m_text.mid(line.textStart()), Qt::ElideRight, width));
            break;
        }
        lines.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

bool ElidedLabel::isCut() const {
    const QStringList lines = linesAt(width());
    QString shown = lines.join(QString());
    QString whole = m_text;
    // Trimming drops spaces at line ends, so both sides are compared without spaces; an ellipsis
    // makes them differ. The second test catches complete lines that are too tall for the widget.
    return shown.remove(u' ') != whole.remove(u' ') ||
           static_cast<int>(lines.size()) * fontMetrics().height() > height();
}

QSize ElidedLabel::sizeHint() const {
    return QSize(fontMetrics().horizontalAdvance(m_text) + 1, fontMetrics().height());
}

QSize ElidedLabel::minimumSizeHint() const {
    return QSize(0, fontMetrics().height());
}

int ElidedLabel::heightForWidth(int width) const {
    return static_cast<int>(std::max<qsizetype>(1, linesAt(width).size())) * fontMetrics().height();
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    int y = 0;
    const QStringList lines = linesAt(width());
    // Negative when the lines are taller than the widget, which then cuts them above and below
    // alike.
    const int top = (height() - static_cast<int>(lines.size()) * fontMetrics().height()) / 2;
    for (const QString& line : lines) {
        painter.drawText(QRect(0, top + y, width(), fontMetrics().height()), Qt::AlignLeft | Qt::AlignVCenter,
                         line);
        y += fontMetrics().height();
    }
}

} // namespace tepali
