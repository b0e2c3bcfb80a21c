#pragma once

#include <QColor>
#include <QString>

namespace tepali {

/// The colour tokens of the one light look, as ARGB, and the readers of stored colours.
struct TepaliColors {
    static constexpr QRgb kBrandPurple = 0xFF2B1654;
    static constexpr QRgb kBrandTint = 0xFFF3F0FA;
    static constexpr QRgb kSelectedChipBorder = 0xFFDCD3EE;
    static constexpr QRgb kInk = 0xFF1C1A22;
    static constexpr QRgb kMuted = 0xFF6B6876;
    static constexpr QRgb kHairline = 0xFFE4E3EA;
    /// The dashed outline of a free table, between the hairline and the muted ink.
    static constexpr QRgb kDashedOutline = 0xFFC9C7D2;
    static constexpr QRgb kSoftFill = 0xFFF0EFF4;
    static constexpr QRgb kPage = 0xFFF5F5F7;
    static constexpr QRgb kSurface = 0xFFFFFFFF;
    static constexpr QRgb kSuccess = 0xFF15803D;
    /// Text and icons on the success tint.
    static constexpr QRgb kSuccessInk = 0xFF166534;
    static constexpr QRgb kSuccessTint = 0xFFDCF2E3;
    static constexpr QRgb kWarning = 0xFFD97706;
    /// Text and icons on the warning tint.
    static constexpr QRgb kWarningInk = 0xFF92400E;
    static constexpr QRgb kWarningTint = 0xFFFEF3C7;
    static constexpr QRgb kWarningBorder = 0xFFF5D98B;
    static constexpr QRgb kDanger = 0xFFB42318;
    static constexpr QRgb kDangerTint = 0xFFFDECEA;
    /// A filled danger button while pressed.
    static constexpr QRgb kDangerPressed = 0xFF8F1C13;
    static constexpr QRgb kGradientStart = 0xFF4A2D86;
    static constexpr QRgb kGradientEnd = 0xFF8E3B62;
    static constexpr QRgb kBrandAccent = 0xFFF2B705;
    /// The ring of the control that has the keyboard focus, apart from the brand purple of what is
    /// chosen.
    static constexpr QRgb kFocusRing = 0xFF2563EB;
    /// Black at 40 %: what lies behind a dialog or a sheet.
    static constexpr QRgb kBarrier = 0x66000000;
    /// White at 14 %: the fill of a selected item on the gradient bars.
    static constexpr QRgb kOnGradientSelectedFill = 0x24FFFFFF;
    /// White at 78 %: icons and labels of unselected items on the gradient bars.
    static constexpr QRgb kOnGradientMuted = 0xC7FFFFFF;

    /// An opaque colour from six hexadecimal digits, with or without one leading "#". Raises a
    /// FormatError "Color inválido" for any other length and "Dígito hexadecimal inválido" for a
    /// character that is not a hexadecimal digit; both carry the given text.
    static QColor fromHex(const QString& text);

    /// The screen colour of a category's stored colour: the seven saturated colours a category may
    /// carry become their muted forms, any other valid colour is shown as it is, and anything
    /// unreadable gives the muted grey. Never raises.
    static QColor category(const QString& text);

    /// Black at `alpha` (0 to 255): a shadow, or the shade over something pressed.
    static QColor shadow(int alpha);

    /// The opaque colour a fraction `t` (0 to 1) of the way from `from` to `to`, for animations.
    static QColor blend(const QColor& from, const QColor& to, qreal t);
};

} // namespace tepali
