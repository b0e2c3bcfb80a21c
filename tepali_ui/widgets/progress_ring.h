#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace tepali {

/// The kit's progress indicator: a small turning ring in brand purple.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    explicit ProgressRing(int size = 24, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation m_turn;
};

} // namespace tepali
