/*
 * Pins the exact Spanish sentences for printer states and error codes. The status cases run
 * through `windowsPrinterState` as well, so they also fix the priority among its conditions. The
 * error cases check that a known code beats the step, that other codes are worded by step, and
 * that listing failures have their own sentences. No spooler is involved: the inputs are plain
 * numbers.
 */
#include "tepali_data/printing/windows/windows_printer_messages.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

// The two names differ on purpose: a sentence that quotes the wrong one, or a call with swapped
// arguments, fails the comparison.
const QString label = QStringLiteral("Caja");
const QString windowsName = QStringLiteral("POS-80");

// Several rows set bits of two conditions at once and expect the one with the higher priority: 0x4
// | 0x1 is both pending deletion and paused, and must read as pending deletion.
TEST(WindowsPrinterStatus, FirstMatchingConditionWins) {
    struct Case {
        std::uint32_t attributes;
        std::uint32_t status;
        const char* message;
    };
    // The offline sentence is expected three times because it has separate sources: status 0x80,
    // the attribute 0x400 with an empty status, and status 0x800000. The value 0x400 also appears
    // as a status in the second row, where it means printing and must give no problem.
    const Case cases[] = {
        {0, 0, nullptr},
        {0, 0x200 | 0x400 | 0x20000, nullptr}, // busy, printing, toner low
        {0, 0x4 | 0x1, "«Caja» se está quitando de Windows: vuelve a elegir la impresora en Tepali"},
        {0, 0x1 | 0x80,
         "«Caja» está en pausa en Windows: quítale la pausa en Configuración de Windows → Impresoras → "
         "«POS-80»"},
        {0, 0x80 | 0x10,
         "«Caja» está desconectada en Windows: revisa el cable USB y que esté encendida. Si sigue así, en "
         "Configuración de Windows → Impresoras → «POS-80» desmarca «Usar impresora sin conexión»"},
        {0x400, 0,
         "«Caja» está desconectada en Windows: revisa el cable USB y que esté encendida. Si sigue así, en "
         "Configuración de Windows → Impresoras → «POS-80» desmarca «Usar impresora sin conexión»"},
        {0, 0x800000,
         "«Caja» está desconectada en Windows: revisa el cable USB y que esté encendida. Si sigue así, en "
         "Configuración de Windows → Impresoras → «POS-80» desmarca «Usar impresora sin conexión»"},
        {0, 0x10 | 0x400000, "«Caja» no tiene papel"},
        {0, 0x40, "«Caja» tiene el papel atascado o mal puesto: revísala"},
        {0, 0x400000 | 0x2, "«Caja» tiene la tapa abierta"},
        {0, 0x100000,
         "«Caja» tiene un error en Windows: revisa el papel, la tapa y el cable, y su cola en Configuración "
         "de "
         "Windows → Impresoras"},
    };
    for (const auto& c : cases) {
        const auto problem = WindowsPrinterStatus::problem(c.attributes, label, c.status, windowsName);
        // A null message marks a row where the printer may print, so no sentence at all is
        // expected.
        if (c.message == nullptr) {
            // The status is printed in decimal: a failure for 0x10 | 0x400000 shows 4194320.
            EXPECT_FALSE(problem.has_value()) << c.status;
        } else {
            // `value_or` turns a missing problem into a failed comparison for this row instead of
            // an exception that would end the loop.
            EXPECT_EQ(problem.value_or(QString()), QString::fromUtf8(c.message)) << c.status;
        }
    }
}

TEST(WindowsPrinterErrors, KnownCodesWinOverTheStep) {
    const QString notInstalled =
        QStringLiteral("«Caja» no está instalada en Windows (no se encuentra «POS-80»): revisa "
                       "en Configuración de Windows → Impresoras y vuelve a elegirla en Tepali");
    // Five codes at three steps make 15 calls that must all give the same sentence.
    for (std::uint32_t code : {2u, 123u, 1801u, 1905u, 3012u}) {
        for (auto step : {WindowsPrintStep::open, WindowsPrintStep::start, WindowsPrintStep::write}) {
            EXPECT_EQ(WindowsPrinterErrors::message(code, step, label, windowsName), notInstalled) << code;
        }
    }
    struct Case {
        std::uint32_t code;
        const char* message;
    };
    const Case cases[] = {
        {5, "Windows no deja imprimir en «POS-80» con este usuario: revisa sus permisos"},
        {1167, "«Caja» está desconectada en Windows: revisa el cable USB y que esté encendida"},
        {63, "Se canceló el papel de «Caja» en Windows"},
        {112, "El disco de la computadora está lleno: Windows no puede guardar el papel de «Caja»"},
        {1722,
         "La cola de impresión de Windows no está funcionando: reinicia la computadora (o inicia el servicio "
         "«Cola de impresión»)"},
        {1804, "El driver de «POS-80» no acepta impresión directa: instala la ticketera con el driver del "
               "fabricante "
               "o con «Generic / Text Only»"},
    };
    for (const auto& c : cases) {
        // The step is fixed at `write`, so a code dropped from the table would show up as the "no
        // terminó de recibir" sentence.
        EXPECT_EQ(WindowsPrinterErrors::message(c.code, WindowsPrintStep::write, label, windowsName),
                  QString::fromUtf8(c.message));
    }
}

// Uses codes without a sentence of their own, one for each step. The 0 at `open` also checks that
// the error number is left out.
TEST(WindowsPrinterErrors, OtherCodesNameTheirStep) {
    EXPECT_EQ(WindowsPrinterErrors::message(1234, WindowsPrintStep::start, label, windowsName),
              QStringLiteral("«Caja» no aceptó el papel en Windows (error 1234 de Windows)"));
    EXPECT_EQ(WindowsPrinterErrors::message(0, WindowsPrintStep::open, label, windowsName),
              QStringLiteral("No se pudo abrir «POS-80» en Windows"));
    EXPECT_EQ(WindowsPrinterErrors::message(87, WindowsPrintStep::write, label, windowsName),
              QStringLiteral("«Caja» no terminó de recibir el papel en Windows (error 87 de Windows)"));
}

TEST(WindowsPrinterErrors, ListMessages) {
    EXPECT_EQ(WindowsPrinterErrors::listMessage(0),
              QStringLiteral("Windows no dio la lista de impresoras: prueba de nuevo"));
    // Compares with `message` instead of repeating the text, which keeps both paths on one
    // sentence. The names can be left out because that sentence quotes neither.
    EXPECT_EQ(WindowsPrinterErrors::listMessage(1058),
              WindowsPrinterErrors::message(1058, WindowsPrintStep::open, {}, {}));
    EXPECT_EQ(WindowsPrinterErrors::listMessage(6),
              QStringLiteral("Windows no dio la lista de impresoras (error 6): prueba de nuevo"));
}

} // namespace
} // namespace tepali
