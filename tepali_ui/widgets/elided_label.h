#pragma once

#include <QWidget>

namespace tepali {

/// Plain text on at most `maxLines` lines, the last one cut with an ellipsis when the text does
/// not fit.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    ElidedLabel(QString text, int maxLines = 1, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    /// Whether part of the text is left out at the label's size.
    bool isCut() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_maxLines > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The lines shown at `width`.
    QStringList linesAt(int width) const;

    QString m_text;
    int m_maxLines;
};

} // namespace tepali
