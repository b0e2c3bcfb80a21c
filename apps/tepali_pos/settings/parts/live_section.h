#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tepali {

/// A settings body drawn from the parts of the model it shows: its content is drawn again on every
/// change of them while the widget itself stays, so the flows it started still find it shown when
/// they end. Each section connects `redraw` to the changes of what it shows.
class LiveSection : public QWidget {
    Q_OBJECT
public:
    /// Draws the content anew; the subclass calls it once at the end of its constructor.
    void redraw();

protected:
    explicit LiveSection(QWidget* parent);

    /// Draws the content into the empty `column`.
    virtual void build(QVBoxLayout* column) = 0;

private:
    QVBoxLayout* m_outer;
    QPointer<QWidget> m_content;
};

} // namespace tepali
