/*
 * Turns printer states and Windows error codes into the Spanish sentences shown to the user.
 * Status messages first reduce the record's bits to one state through `windowsPrinterState`, then
 * pick that state's sentence. Error messages look for a sentence tied to the code itself, and fall
 * back to one for the spooler step that failed. The functions keep no state and call nothing from
 * Windows, so they can be tested on any system.
 */
#include "tepali_data/printing/windows/windows_printer_messages.h"

#include "tepali_data/printing/printer_text.h"

namespace tepali {

namespace {

QString spoolerNotRunning() {
    return QStringLiteral(
        "La cola de impresión de Windows no está funcionando: reinicia la computadora (o inicia el "
        "servicio «Cola de impresión»)");
}

// Takes no step, so a known code reads the same wherever it was raised. No value means that the
// caller must word the error itself.
std::optional<QString> messageOfKnownCode(std::uint32_t code, const QString& label,
                                          const QString& windowsName) {
    switch (code) {
    case 2:    // ERROR_FILE_NOT_FOUND
    case 123:  // ERROR_INVALID_NAME
    case 1801: // ERROR_INVALID_PRINTER_NAME
    case 1905: // ERROR_PRINTER_DELETED
    case 3012: // ERROR_PRINTER_NOT_FOUND
        // Both names appear because they can differ: for «Caja» set up as «POS-80», the user sees
        // which Windows name was looked for. Outside Windows, `printRawOnSpooler` fails with 1801
        // and so ends in this sentence too.
        return quotedName(label) + QStringLiteral(" no está instalada en Windows (no se encuentra ") +
               quotedName(windowsName) +
               QStringLiteral(
                   "): revisa en Configuración de Windows → Impresoras y vuelve a elegirla en Tepali");
    case 5: // ERROR_ACCESS_DENIED
        return QStringLiteral("Windows no deja imprimir en ") + quotedName(windowsName) +
               QStringLiteral(" con este usuario: revisa sus permisos");
    case 21:   // ERROR_NOT_READY
    case 31:   // ERROR_GEN_FAILURE
    case 1167: // ERROR_DEVICE_NOT_CONNECTED
        return quotedName(label) +
               QStringLiteral(" está desconectada en Windows: revisa el cable USB y que esté encendida");
    case 63: // ERROR_PRINT_CANCELLED
        return QStringLiteral("Se canceló el papel de ") + quotedName(label) + QStringLiteral(" en Windows");
    case 112: // ERROR_DISK_FULL
        return QStringLiteral(
                   "El disco de la computadora está lleno: Windows no puede guardar el papel de ") +
               quotedName(label);
    // `listMessage` tests for these same two codes by number, so a code added here for the stopped
    // spooler has to be added there as well.
    case 1058: // ERROR_SERVICE_DISABLED
    case 1722: // RPC_S_SERVER_UNAVAILABLE
        return spoolerNotRunning();
    case 1804: // ERROR_INVALID_DATATYPE
        return QStringLiteral("El driver de ") + quotedName(windowsName) +
               QStringLiteral(
                   " no acepta impresión directa: instala la ticketera con el driver del fabricante o con "
                   "«Generic / Text Only»");
    // Code 0 also lands here, which lets `message` word it by step and without a number.
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<QString> WindowsPrinterStatus::problem(std::uint32_t attributes, const QString& label,
                                                     std::uint32_t status, const QString& windowsName) {
    const QString subject = quotedName(label);
    // There is no default case, so a compiler that checks enum switches can point out a new state
    // that has no sentence. The return after the switch covers a value outside the listed states.
    switch (windowsPrinterState(attributes, status)) {
    case WindowsPrinterState::ready:
        return std::nullopt;
    case WindowsPrinterState::pendingDeletion:
        return subject +
               QStringLiteral(" se está quitando de Windows: vuelve a elegir la impresora en Tepali");
    case WindowsPrinterState::paused:
        return subject +
               QStringLiteral(" está en pausa en Windows: quítale la pausa en Configuración de Windows → "
                              "Impresoras → ") +
               quotedName(windowsName);
    // This state comes from the spooler's status bits or from the "work offline" attribute, so the
    // sentence offers both remedies: cable and power first, then the Windows option.
    case WindowsPrinterState::offline:
        return subject +
               QStringLiteral(" está desconectada en Windows: revisa el cable USB y que esté encendida. Si "
                              "sigue así, en "
                              "Configuración de Windows → Impresoras → ") +
               quotedName(windowsName) + QStringLiteral(" desmarca «Usar impresora sin conexión»");
    case WindowsPrinterState::paperOut:
        return subject + QStringLiteral(" no tiene papel");
    // A general paper problem is folded into this state along with a real jam, hence the wording
    // "atascado o mal puesto".
    case WindowsPrinterState::paperJam:
        return subject + QStringLiteral(" tiene el papel atascado o mal puesto: revísala");
    case WindowsPrinterState::doorOpen:
        return subject + QStringLiteral(" tiene la tapa abierta");
    case WindowsPrinterState::error:
        return subject +
               QStringLiteral(" tiene un error en Windows: revisa el papel, la tapa y el cable, y su cola en "
                              "Configuración de Windows → Impresoras");
    }
    return std::nullopt;
}

QString WindowsPrinterErrors::message(std::uint32_t code, WindowsPrintStep step, const QString& label,
                                      const QString& windowsName) {
    // The code goes before the step because it tells the user what to do. Code 1722 at `start`
    // gives the spooler sentence, while 1234 at `start` gives "no aceptó el papel en Windows
    // (error 1234 de Windows)".
    if (auto known = messageOfKnownCode(code, label, windowsName)) {
        return *known;
    }
    // Zero is no error number worth showing, so the sentence then ends without the parenthesis.
    const QString suffix = code == 0 ? QString() : QStringLiteral(" (error %1 de Windows)").arg(code);
    switch (step) {
    case WindowsPrintStep::open:
        return QStringLiteral("No se pudo abrir ") + quotedName(windowsName) + QStringLiteral(" en Windows") +
               suffix;
    case WindowsPrintStep::start:
        return quotedName(label) + QStringLiteral(" no aceptó el papel en Windows") + suffix;
    // Leaves the switch for the final return, which thus serves both this step and any value
    // outside the enum.
    case WindowsPrintStep::write:
        break;
    }
    return quotedName(label) + QStringLiteral(" no terminó de recibir el papel en Windows") + suffix;
}

// A listing concerns no single printer, so the table of known codes, whose sentences mostly quote
// a name, is not used. Access denied (5), for example, gets the general sentence with its number.
QString WindowsPrinterErrors::listMessage(std::uint32_t code) {
    // `listSpoolerPrinters` reports 0 when it runs out of attempts, so there is no code to show.
    if (code == 0) {
        return QStringLiteral("Windows no dio la lista de impresoras: prueba de nuevo");
    }
    if (code == 1058 || code == 1722) {
        return spoolerNotRunning();
    }
    return QStringLiteral("Windows no dio la lista de impresoras (error %1): prueba de nuevo").arg(code);
}

} // namespace tepali
