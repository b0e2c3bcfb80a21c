#pragma once

#include <QColor>
#include <QWidget>

namespace tepali {

/// The brand mark: a rounded square holding the brand glyph and an accent dot near its upper
/// right corner.
class TepaliMark : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 34;

    /// The kit's one mark: 34 pixels, white square, brand-purple glyph, accent dot.
    explicit TepaliMark(QWidget* parent = nullptr);
    TepaliMark(int size, QColor background, QColor glyph, QColor accent, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background;
    QColor m_glyph;
    QColor m_accent;
};

} // namespace tepali
