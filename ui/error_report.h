#pragma once

#include <QString>

#include <exception>

namespace halvane {

// The text the error report shows for message: a full stop is appended when the last character
// sorts after "." (a letter or a digit, say), so "Stream write error" reads "Stream write error."
// and a message that already ends with "." or ")" is left alone.
[[nodiscard]] QString ErrorReportText(const QString& message);

// The program's error report: a critical message box with an OK button, captioned with the
// application's name, showing ErrorReportText(message). Returns when the user has closed it.
void ShowErrorReport(const QString& message);

// Shows the error report for the exception being handled; call it only inside a catch block.
// Nothing escapes it.
void ReportCurrentException() noexcept;

// Runs an event handler and reports any exception that leaves it, so that no exception unwinds
// through Qt's signal and event code (which does not allow it) and the program goes on.
template <class Handler> void RunReportingErrors(Handler&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        ReportCurrentException();
    }
}

} // namespace halvane
