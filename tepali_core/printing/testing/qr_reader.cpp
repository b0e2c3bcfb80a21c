/*
 * Renders the caller's dots into an 8-bit grey buffer and has zbar look for a QR code in it.
 * Scanner and image are owned by smart pointers, so every return frees them.
 */
#include "tepali_core/printing/testing/qr_reader.h"

#include <memory>
#include <vector>

#include <zbar.h>

namespace tepali::test {

std::optional<QByteArray> readQrCode(int width, int height, const std::function<bool(int, int)>& isDark) {
    // Must outlive the image, which only points into it; being declared first, it is destroyed
    // last. The cast widens before the multiplication.
    std::vector<unsigned char> grey(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            grey[static_cast<std::size_t>(y) * width + x] = isDark(x, y) ? 0 : 255;
        }
    }

    const std::unique_ptr<zbar::zbar_image_scanner_t, decltype(&zbar::zbar_image_scanner_destroy)> scanner(
        zbar::zbar_image_scanner_create(), &zbar::zbar_image_scanner_destroy);
    // Switches off every symbology first, so that the next line leaves QR codes alone enabled.
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    // Without binary mode zbar guesses a character set and turns accented text into other bytes.
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);

    const std::unique_ptr<zbar::zbar_image_t, decltype(&zbar::zbar_image_destroy)> image(
        zbar::zbar_image_create(), &zbar::zbar_image_destroy);
    // Y800 is one grey byte per pixel, matching the buffer.
    zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image.get(), static_cast<unsigned>(width), static_cast<unsigned>(height));
    zbar::zbar_image_set_data(image.get(), grey.data(), grey.size(), nullptr);

    // Zero means no symbol and a negative count an error; both give no value.
    if (zbar::zbar_scan_image(scanner.get(), image.get()) <= 0) {
        return std::nullopt;
    }
    const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image.get());
    // Copies by length, so zero bytes survive, and before the image that owns the symbol goes
    // away.
    return QByteArray(zbar::zbar_symbol_get_data(symbol),
                      static_cast<qsizetype>(zbar::zbar_symbol_get_data_length(symbol)));
}

} // namespace tepali::test
