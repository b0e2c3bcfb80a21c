#pragma once

#include <QCheckBox>

class QHBoxLayout;

namespace tepali {

/// A check box that is a whole row: its box at the left and what `content` holds beside it (a name,
/// a price), at least a finger's height; a tap anywhere on the row toggles it, the parts beside the
/// box letting the tap through. It stays a check box for code and assistive technology.
class CheckRow : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckRow(QWidget* parent = nullptr);

    /// The row beside the box, where the caller lays out what the row shows.
    QHBoxLayout* content() const { return m_content; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool hitButton(const QPoint& position) const override;
    void childEvent(QChildEvent* event) override;

private:
    QHBoxLayout* m_content;
};

} // namespace tepali
