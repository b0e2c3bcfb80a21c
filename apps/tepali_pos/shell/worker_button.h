#pragma once

#include <QAbstractButton>
#include <QString>

#include "apps/tepali_pos/data/signin/pos_worker.h"

class QLabel;

namespace tepali {

class ElidedLabel;

/// The signed-in worker in the top bar (key "boton-trabajador"): the initial in a white circle and,
/// on a window of at least 1000 pixels, the name over the role and a swap mark. Tapping it goes back
/// to the PIN screen.
class WorkerButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 1000;

    explicit WorkerButton(const PosWorker& worker, QWidget* parent = nullptr);

    /// Whether the name and role show: the window is at least 1000 pixels wide.
    bool showsName() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_initial;
    ElidedLabel* m_name;
    ElidedLabel* m_role;
};

} // namespace tepali
