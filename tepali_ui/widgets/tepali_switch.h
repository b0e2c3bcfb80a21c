#pragma once

#include <QCheckBox>

namespace tepali {

/// The kit's on/off switch: a rounded track, brand purple with the knob at the right when on, grey
/// with the knob at the left when off. Its text, when it has one, stands at the left and the track
/// at the right, wrapping onto more lines where the width is short; a tap anywhere on it toggles it.
/// It stays a check box for code and assistive technology.
class TepaliSwitch : public QCheckBox {
    Q_OBJECT
public:
    explicit TepaliSwitch(const QString& text = QString(), QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
};

} // namespace tepali
