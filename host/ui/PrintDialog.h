#pragma once

#include <QPrinter>
#include <memory>

class QWidget;

namespace host::ui {

// The print dialog, as the user prompt of a print command. Returns the
// printer the user chose, or nothing when the dialog was cancelled.
//
// ORVANE_PRINT_TO_PDF=FILE answers the dialog at once with a PDF printer
// writing the Linux file FILE. Under a test's modal script the next picker
// answer answers it instead: its first path, in Windows form, is the PDF file
// the printer writes; an empty answer cancels.
std::unique_ptr<QPrinter> pickPrinter(QWidget* parent = nullptr);

} // namespace host::ui
