#pragma once

#include <QList>
#include <QWidget>

namespace tepali {

/// Children at their natural width, left to right, wrapping onto new rows; `gap` between them. A
/// hidden child takes no place, and the row lays itself out again when one is shown or hidden.
class WrapRow : public QWidget {
    Q_OBJECT
public:
    explicit WrapRow(int gap = 8, QWidget* parent = nullptr);
    void add(QWidget* child);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Places the children for `width` (only when `place`) and answers the height they take.
    int arrange(int width, bool place) const;

    int m_gap;
    QList<QWidget*> m_children;
};

} // namespace tepali
