#pragma once

#include <optional>

#include <QMargins>
#include <QSize>

class QPushButton;

namespace tepali {

/// A filled button painted with the brand gradient while it is enabled; disabled, it shows the
/// theme's disabled fill and no gradient. Shape, text and colours are the filled button's.
class TepaliGradientButton {
public:
    /// The style with the given minimum size and space around the label (the theme's otherwise).
    static TepaliGradientButton styleFrom(std::optional<QSize> minimumSize = std::nullopt,
                                          std::optional<QMargins> padding = std::nullopt);

    void applyTo(QPushButton* button) const;

private:
    TepaliGradientButton(std::optional<QSize> minimumSize, std::optional<QMargins> padding);

    std::optional<QSize> m_minimumSize;
    std::optional<QMargins> m_padding;
};

} // namespace tepali
