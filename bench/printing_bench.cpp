// Times our QR encoder beside the reference encoder (Debian's qrcodegencpp) on the longest text a
// printout encodes, and the building of a receipt-like paper, then prints the comparison.

#include <cstdio>
#include <string>

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>
#include <qrcodegen/qrcodegen.hpp>

#include "bench/recording_reporter.h"
#include "tepali_core/escpos/escpos_builder.h"
#include "tepali_core/qr/qr_code.h"

namespace {

// 213 UTF-8 bytes, the most that version 10 at level M holds: the tax authority's QR text of a
// factura followed by accented Spanish.
QString longestQrText() {
    // The sample before padding is 125 bytes of UTF-8 for 121 characters: í, ñ and é take two
    // bytes each, and ñ is not the only one in the dish names.
    QByteArray text = QString::fromUtf8("20601234567|01|F001|00000123|4.58|30.00|2026-12-14|6|20100066603|"
                                        "qK3x8R2mN1pL7vT0wY5zA9bC4dE=|Ají de gallina, ñoquis, café")
                          .toUtf8();
    // Counts bytes, not characters, since the QR code's capacity is in bytes; here 88 letters x
    // bring the 125 bytes up to 213.
    while (text.size() < 213) {
        text += 'x';
    }
    // The cut changes nothing for this sample. With a longer one it could split an accented
    // letter, which fromUtf8 would replace with U+FFFD, and the text would no longer measure 213
    // bytes.
    return QString::fromUtf8(text.left(213));
}

// The text is built before the loop, so that only the encoding from a QString is timed.
void ourQrEncoder(benchmark::State& state) {
    const QString text = longestQrText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tepali::QrCode::encode(text));
    }
}
// The unit set here is also the one the summary in main prints: the reporter hands back each time
// in its benchmark's own unit.
BENCHMARK(ourQrEncoder)->Unit(benchmark::kMicrosecond);

void referenceQrEncoder(benchmark::State& state) {
    const QString text = longestQrText();
    // The conversion to UTF-8 and the copy into a vector count in the reference's time, so both
    // encoders start from the same QString.
    for (auto _ : state) {
        const QByteArray utf8 = text.toUtf8();
        const std::vector<std::uint8_t> bytes(utf8.begin(), utf8.end());
        // Byte mode, versions 1 to 10, with -1 letting the library choose the mask. The final
        // false keeps level M even where a higher one would fit, and a text too long for version
        // 10 throws.
        benchmark::DoNotOptimize(qrcodegen::QrCode::encodeSegments(
            {qrcodegen::QrSegment::makeBytes(bytes)}, qrcodegen::QrCode::Ecc::MEDIUM, 1, 10, -1, false));
    }
}
BENCHMARK(referenceQrEncoder)->Unit(benchmark::kMicrosecond);

// A sale-note receipt on 80 mm paper: 30 lines of text around the tax authority's QR code.
void receiptLikePaper(benchmark::State& state) {
    using tepali::PrintAlign;
    using tepali::PrintSize;
    // Each round starts a new builder, so the paper doesn't grow from one iteration to the next.
    for (auto _ : state) {
        tepali::EscPosBuilder paper(tepali::PrinterCodePage::cp850, tepali::PaperWidth::mm80);
        paper.text(QStringLiteral("POLLERÍA EL AJÍ DORADO"), PrintAlign::center, true, PrintSize::big);
        paper.text(QStringLiteral("RUC 20601234567"), PrintAlign::center);
        paper.text(QStringLiteral("Av. Grau 123, Miraflores, Lima"), PrintAlign::center);
        paper.text(QStringLiteral("BOLETA DE VENTA ELECTRÓNICA B001-00004567"), PrintAlign::center, true);
        paper.divider();
        paper.pair(QStringLiteral("Fecha: 14/12/2026 13:45"), QStringLiteral("Mesa 7"));
        paper.pair(QStringLiteral("Atendió: María Ñahui"), QStringLiteral("Orden 42"));
        paper.divider();
        // Fourteen rows of 32.00 add up to the 448.00 of the total, which is also 379.66 plus
        // 68.34.
        for (int line = 1; line <= 14; ++line) {
            paper.pair(QStringLiteral("%1 x Lomo saltado con papas nativas").arg(line),
                       QStringLiteral("S/ 32.00"));
        }
        paper.divider();
        paper.pair(QStringLiteral("Op. gravada"), QStringLiteral("S/ 379.66"));
        paper.pair(QStringLiteral("IGV 18%"), QStringLiteral("S/ 68.34"));
        paper.pair(QStringLiteral("TOTAL"), QStringLiteral("S/ 448.00"), true, PrintSize::big);
        paper.text(QStringLiteral("SON: CUATROCIENTOS CUARENTA Y OCHO CON 00/100 SOLES"));
        paper.divider();
        paper.qr(QStringLiteral("20601234567|03|B001|00004567|68.34|448.00|2026-12-14|1|45678912|"
                                "qK3x8R2mN1pL7vT0wY5zA9bC4dE=|"));
        paper.text(QStringLiteral("¡Gracias por su visita!"), PrintAlign::center);
        paper.finish(true);
        benchmark::DoNotOptimize(paper.build());
        benchmark::DoNotOptimize(paper.blocks());
    }
}
BENCHMARK(receiptLikePaper)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }

    // The names must match the functions registered with BENCHMARK, or time() gives 0.
    const double ours = reporter.time("ourQrEncoder");
    const double reference = reporter.time("referenceQrEncoder");
    std::printf("\nQR code of 213 bytes (version 10, level M)      target: under 1000 us, no slower than the "
                "reference\n");
    std::printf("  %-28s %12s\n", "encoder", "time (us)");
    std::printf("  %-28s %12.1f\n", "ours (tepali_core)", ours);
    std::printf("  %-28s %12.1f\n", "reference (qrcodegencpp)", reference);
    // The reference time is 0 when a command-line filter leaves that benchmark out, and the ratio
    // is then not printed.
    if (reference > 0) {
        std::printf("  %-28s %12.2f\n", "ratio ours / reference", ours / reference);
    }
    std::printf("\nReceipt-like paper, 80 mm, 30 lines and a QR code   target: under 1000 us\n");
    std::printf("  %-28s %12.1f\n", "build (us)", reporter.time("receiptLikePaper"));
    return 0;
}
