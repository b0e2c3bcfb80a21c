#include "tepali_data/printing/testing/recording_printer_reporter.h"

#include <QTimer>

#include <qcoro/qcorotimer.h>

#include "tepali_core/base/errors.h"

namespace tepali::test {

QCoro::Task<> RecordingPrinterReporter::report(PrinterReport report) {
    m_reports.append(report);
    const Answer answer = m_answer;
    // Answers come back later, as from a server, so that submissions can arrive meanwhile.
    QTimer later;
    later.start(5);
    co_await later;
    if (answer == Answer::refuse) {
        throw PrinterReportRejected(QStringLiteral("El dispositivo no pertenece al negocio"));
    }
    if (answer == Answer::offline) {
        throw StateError(QStringLiteral("Sin conexión"));
    }
}

} // namespace tepali::test
