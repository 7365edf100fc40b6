#include "ui/error_report.h"

#include <QApplication>
#include <QMessageBox>

namespace halvane {

QString ErrorReportText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

void ShowErrorReport(const QString& message)
{
    QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
        ErrorReportText(message), QMessageBox::Ok);
}

namespace {

// The message of the exception being handled.
QString CurrentExceptionMessage()
{
    try {
        throw;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QCoreApplication::translate("ErrorReport", "An unexpected error occurred");
    }
}

} // namespace

void ReportCurrentException() noexcept
{
    try {
        ShowErrorReport(CurrentExceptionMessage());
    } catch (...) {
        // The report itself failed (out of memory, most likely); there is nothing left to tell
        // the user with, and the program must not stop over it.
    }
}

} // namespace halvane
