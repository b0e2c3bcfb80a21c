#pragma once

#include <QObject>

class QWidget;

namespace tepali {

/// Says each time the watched widget is painted.
class PaintWatch : public QObject {
    Q_OBJECT
public:
    explicit PaintWatch(QWidget* watched);

Q_SIGNALS:
    void painted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tepali
