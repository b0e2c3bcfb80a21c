#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tepali {

class PosData;

/// A settings body drawn from the model: its content is drawn again on every change notification
/// while the widget itself stays, so the flows it started still find it shown when they end.
class LiveSection : public QWidget {
    Q_OBJECT
protected:
    LiveSection(PosData& model, QWidget* parent);

    /// Draws the content into the empty `column`.
    virtual void build(QVBoxLayout* column) = 0;
    /// Draws the content anew; the subclass calls it once at the end of its constructor.
    void redraw();

    PosData& data() const { return m_data; }

private:
    PosData& m_data;
    QVBoxLayout* m_outer;
    QPointer<QWidget> m_content;
};

} // namespace tepali
