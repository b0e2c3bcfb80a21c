#pragma once

#include <QList>

#include "tepali_data/printing/printer_reporter.h"

namespace tepali::test {

/// A backend for printer reports that records each report and answers as told: stored, refused
/// with a message, or offline.
class RecordingPrinterReporter final : public PrinterReporter {
public:
    enum class Answer { store, refuse, offline };

    QCoro::Task<> report(PrinterReport report) override;

    void answerWith(Answer answer) { m_answer = answer; }
    const QList<PrinterReport>& reports() const { return m_reports; }

private:
    Answer m_answer = Answer::store;
    QList<PrinterReport> m_reports;
};

} // namespace tepali::test
