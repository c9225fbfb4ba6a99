#pragma once

#include "files/Status.h"
#include "gfx/Graphics.h"

#include <QPrinter>
#include <QString>
#include <memory>

// A print job on the printer the user picked: the page's geometry as the
// platform's device capabilities gave it, a drawing surface in the printer's
// device units, pages, and an end that says whether the document was made.
namespace host::print {

// The page a printer prints on, read before the job starts.
struct PageGeometry {
    double dpiX = 0;
    double dpiY = 0;
    // The printable area's corner, in inches from the paper's.
    double offX = 0;
    double offY = 0;
    // The printable area, in inches.
    double pageW = 0;
    double pageH = 0;
};

PageGeometry pageGeometryOf(const QPrinter& printer);

enum class StartOutcome {
    Started,
    CannotPaint,       // the printer refused to start painting
    OutputNotWritable, // the file a printer writes (a PDF) cannot be made
};

struct StartResult {
    StartOutcome outcome = StartOutcome::Started;
    Status status; // why the file could not be made
};

class PrintJob {
public:
    explicit PrintJob(std::unique_ptr<QPrinter> printer);
    // A job that was started and not finished is aborted.
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    PageGeometry geometry() const { return pageGeometryOf(*printer_); }
    // The file the printer writes (a PDF's, as a Linux path); empty for a
    // printer that prints on paper.
    QString outputFile() const { return target_; }

    // Starts the document under this name on its first page. A PDF is
    // written under a name of its own beside its file and takes the file's
    // place only at the end, so a job that fails or is aborted leaves no
    // half document and an earlier file of that name whole.
    [[nodiscard]] StartResult start(const QString& documentName);
    // The surface of the started job (points in its page unit from the
    // printable area's corner).
    gfx::Graphics& graphics() { return *graphics_; }
    [[nodiscard]] bool newPage();
    // Drops the document: the printer's own abort, and a PDF never appears.
    void abort();
    // Ends the document; for a PDF, puts it in its place once it is whole.
    [[nodiscard]] Status finish();

private:
    void removePartFile();

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<gfx::Graphics> graphics_;
    QString target_;
    QString partFile_;
};

} // namespace host::print
