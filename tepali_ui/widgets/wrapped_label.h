#pragma once

#include <QFont>
#include <QHash>
#include <QLabel>
#include <QMargins>

namespace tepali {

/// A word-wrapped plain-text label that keeps its heights at the widths it was asked: a page
/// lays itself out several times for one change, level by level and at more than one width (with
/// and without a scroll bar), and wrapping a long text again each time is the dearest part of it.
/// `label()` makes one for every wrapped text.
class WrappedLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

private:
    /// The heights by width, for `m_text` in `m_font` inside `m_margins`.
    mutable QHash<int, int> m_heights;
    mutable QString m_text;
    mutable QFont m_font;
    mutable QMargins m_margins;
};

} // namespace tepali
