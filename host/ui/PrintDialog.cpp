/*
 * Gives a print command its printer from one of three sources, tried in order: the environment
 * variable, the modal script, then the real print dialog. The first two write a PDF file, and a
 * null result means there is nothing to print to.
 */
#include "PrintDialog.h"

#include "ModalScript.h"
#include "files/Files.h"

#include <QPrintDialog>

namespace host::ui {

namespace {

std::unique_ptr<QPrinter> pdfPrinter(const QString& linuxFile) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(linuxFile);
    return printer;
}

} // namespace

std::unique_ptr<QPrinter> pickPrinter(QWidget* parent) {
    // This comes before the script, so with the variable set no picker is recorded and no queued
    // answer is used up.
    if (const QString file = qEnvironmentVariable("ORVANE_PRINT_TO_PDF"); !file.isEmpty())
        return pdfPrinter(file);
    if (ModalScript::enabled()) {
        const PickerRecord record{PickerKind::Print, QStringLiteral("Print"), QString(), QString()};
        bool answered = false;
        const QStringList answer = ModalScript::takePickerAnswer(record, &answered);
        if (!answered)
            ModalScript::reportUnanswered(QStringLiteral("print dialog"));
        // Covers both the cancelled and the unanswered run.
        if (answer.isEmpty())
            return nullptr;
        const QString linuxFile = files::linuxPath(answer.first());
        return linuxFile.isEmpty() ? nullptr : pdfPrinter(linuxFile);
    }
    // Declared before the dialog, which holds only a plain pointer to it, so the printer outlives
    // the dialog.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

} // namespace host::ui
