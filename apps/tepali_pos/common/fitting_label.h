#pragma once

#include <QFont>
#include <QLabel>

#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"

namespace tepali {

/// A figure in its role's font, scaled down until it fits the width it is given. Made once; each new
/// figure is shown in place with `showText`.
class FittingLabel : public QLabel {
    Q_OBJECT
public:
    /// The smallest size a figure steps down to.
    static constexpr int kSmallestPixels = 10;

    FittingLabel(const QString& text, TextRole role, Tone tone, Qt::Alignment alignment,
                 QWidget* parent = nullptr);

    /// Shows `text`, scaled down again from the role's font until it fits.
    void showText(const QString& text);
    QSize minimumSizeHint() const override;
    /// The size of the role's font, the largest the figure shows at.
    int rolePixels() const { return m_font.pixelSize(); }
    /// The width the figure takes at `pixels`, within the label's margins.
    int widthAt(int pixels) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void _fit();

    QFont m_font;
};

/// A `FittingLabel` of `text`.
QLabel* fittingAmount(const QString& text, TextRole role, Tone tone, Qt::Alignment alignment);

} // namespace tepali
