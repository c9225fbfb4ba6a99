/*
 * Prints one picture on a page or many as proof sheets, from the user's choices to the finished or
 * aborted job. Both entry points collect the printer and the choices first and only then call
 * startJob, so backing out early leaves nothing to undo. Once started, a job must end in finishJob
 * or abort. Places on the page are measured in inches, and drawPicture turns them into printer
 * pixels only to decide how large to decode a picture.
 */
#include "PicturePrinting.h"

#include "CPrintAllPicturesDlg.h"
#include "CPrintOptionsDlg.h"
#include "CProgressPopupWnd.h"
#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "PathParts.h"
#include "PrintGeometry.h"
#include "ShownNames.h"
#include "WaitCursor.h"
#include "gfx/PictureFile.h"
#include "ui/PrintDialog.h"

#include <algorithm>
#include <cmath>

using host::print::PrintJob;
using host::print::StartOutcome;

namespace {

const QString kDocumentName = QStringLiteral("Picture");

// Each message comes twice, first as HTML and then as plain text.
const MessageText kCannotPaint{"Set your printer to graphics mode: raster.",
                               "Set your printer to graphics mode: raster.    "};
const MessageText kTooFewPictures{"You need 2 or more pictures.",
                                  "You need 2 or more pictures.   "};
const MessageText kCellTooLarge{
    "Pictures of this height do not fit on the page.<p>Please choose a smaller height.",
    "Pictures of this height do not fit on the page.\nPlease choose a smaller height.    "};
const MessageText kNothingReadable{"None of the pictures could be read for printing.",
                                   "None of the pictures could be read for printing.    "};

// The output file is named only when the job has one: "Unable to print to C:\out.pdf." or just
// "Unable to print." The HTML form escapes the path and the status text, the plain form takes them
// as they are.
void reportPrintFailure(const PrintJob& job, const host::Status& status) {
    const QString file = job.outputFile();
    const QString place = file.isEmpty() ? QString() : QStringLiteral(" to ") + file;
    ReportMessage(QStringLiteral("Unable to print") + HtmlEscape(place) + QStringLiteral(".<p>") +
                      HtmlEscape(status.text()),
                  QStringLiteral("Unable to print") + place + QStringLiteral(".\n") +
                      status.text() + QStringLiteral("    "));
}

// Gives true only when the job is running and its surface is ready for drawing. On false the user
// has already been told why, so callers just return.
bool startJob(PrintJob& job) {
    const host::print::StartResult started = job.start(kDocumentName);
    switch (started.outcome) {
    case StartOutcome::Started:
        break;
    case StartOutcome::CannotPaint:
        ReportMessage(kCannotPaint);
        return false;
    case StartOutcome::OutputNotWritable:
        reportPrintFailure(job, started.status);
        return false;
    }
    // These settings hold for the drawing that follows. The inch unit is what lets the page
    // geometry's places be passed to the surface directly.
    host::gfx::Graphics& surface = job.graphics();
    surface.setInterpolationMode(host::gfx::InterpolationMode::HighQualityBicubic);
    surface.setCompositingQuality(host::gfx::CompositingQuality::HighQuality);
    surface.setSmoothingMode(host::gfx::SmoothingMode::AntiAlias);
    // Fails only with the surface itself, whose every drawing then fails too.
    ignore(surface.setPageUnit(host::gfx::Unit::Inch), host::Because::LeftBlank);
    return true;
}

// Finishing can fail even when all the drawing went through, so its status is reported here and
// callers need not check.
void finishJob(PrintJob& job) {
    if (const host::Status finished = job.finish(); !finished.ok())
        reportPrintFailure(job, finished);
}

// The picture decoded once at no more pixels than its largest copy takes on
// the printer, drawn into each place, and dropped. What fails to draw
// leaves its place empty, as a printer's driver would.
void drawPicture(host::gfx::Graphics& surface, const QString& path,
                 const std::vector<QRectF>& places) {
    // Width and height grow separately to the largest place. A single place of 2 by 3 inches at
    // 600 dpi asks for a box of 1200 by 1800 pixels; rounding up keeps a small place from becoming
    // zero.
    QSize box(0, 0);
    for (const QRectF& place : places)
        box = box.expandedTo(QSize(int(std::ceil(place.width() * surface.dpiX())),
                                   int(std::ceil(place.height() * surface.dpiY()))));
    // No places, or only places without area, leave nothing to decode.
    if (box.isEmpty())
        return;
    const host::gfx::Bitmap picture =
        host::gfx::Bitmap::fromImage(host::gfx::loadPictureForDisplay(path, box));
    for (const QRectF& place : places)
        ignore(surface.drawImage(picture, place), host::Because::LeftBlank);
}

// How the sheet loop ended. PrintProofSheets finishes the job for Formatted alone and aborts it
// for the other three.
enum class SheetsOutcome { Formatted, Stopped, NothingReadable, PageRefused };

// The pictures into the cells of the started job, page after page, with the
// progress popup; Esc in it stops the loop.
SheetsOutcome formatProofSheets(QWidget* owner, PrintJob& job, const QStringList& pictures,
                                const ProofSheetGrid& grid, bool names) {
    // The wait cursor and the popup belong to this function, so both are gone before the caller
    // shows a message about the outcome.
    WaitCursor wait;
    const PageGeometry page = job.geometry();
    host::gfx::Graphics& surface = job.graphics();
    const host::gfx::Font nameFont{QStringLiteral("Arial"), 0.04, true};
    CProgressPopupWnd popup(true);
    popup.SetFormattedCaption(true);
    // Printing goes on without the popup when it cannot be created; there is then no progress and
    // no way to stop the loop.
    const bool shown = popup.Create(owner, QStringLiteral("Orvane"), true);
    if (shown) {
        popup.SetRange(0, int(pictures.size()), 1);
        popup.SetText(QStringLiteral("Formatting pictures for printing. Please wait..."));
    }
    // Pages are started as pictures come to fill them, so pictures that
    // cannot be read leave no empty pages at the end.
    int cell = 0;
    int printed = 0;
    for (const QString& path : pictures) {
        if (shown) {
            // Stepped before the picture is examined, so unreadable pictures move the bar too and
            // it reaches the end with the list.
            popup.StepIt();
            if (popup.PeekAndPump(true))
                return SheetsOutcome::Stopped;
        }
        // Checked before a cell is taken: an unreadable picture leaves no gap, and the next one
        // moves into its place.
        const QSize size = host::gfx::pictureSize(path);
        if (size.width() < 1 || size.height() < 1)
            continue;
        // The started job already has its first page, so a page is requested only when the current
        // one is full. With 12 cells, the thirteenth readable picture opens page two and goes into
        // cell 0.
        if (cell == grid.cellsPerPage()) {
            if (!job.newPage())
                return SheetsOutcome::PageRefused;
            cell = 0;
        }
        const QPointF origin = grid.cellOrigin(page, cell);
        const QSizeF drawn = FitIntoProofCell(size, grid.cellW, grid.cellH);
        drawPicture(surface, path, {QRectF(origin, drawn)});
        if (names)
            ignore(surface.drawString(ShownName(GetFileNamePart(path)), nameFont, Qt::black,
                                      grid.nameBox(origin, drawn)),
                   host::Because::LeftBlank);
        // Counted whether or not the drawing worked: a picture whose size could be read but which
        // fails to draw keeps its empty cell and counts as printed.
        ++cell;
        ++printed;
    }
    return printed > 0 ? SheetsOutcome::Formatted : SheetsOutcome::NothingReadable;
}

} // namespace

// Asks for the printer first, because the size offered in the options depends on that printer's
// page. The returned record stays at its default when the user picks no printer or the picture
// does not load, as the options dialog, which does the watching, is never shown.
OnePicturePrinted PrintPicture(QWidget* owner, const OnePicturePrint& request) {
    OnePicturePrinted printed;
    std::unique_ptr<QPrinter> printer = host::ui::pickPrinter(owner);
    if (!printer)
        return printed;
    PrintJob job(std::move(printer));
    const PageGeometry page = job.geometry();
    const QSizeF fitted = FitPictureToPage(host::gfx::pictureSize(request.pictureFile), page);
    if (fitted.isEmpty()) {
        // A picture that does not load goes out as an empty page.
        if (startJob(job))
            finishJob(job);
        return printed;
    }
    CPrintOptionsDlg options(owner);
    options.SetWatchedFolder(request.watchedFolder);
    options.SetPicturePath(request.watchedPicture);
    // The dialog opens with the picture at the size fitted to the page.
    options.height = options.fittedHeight = fitted.height();
    options.width = options.fittedWidth = fitted.width();
    options.dpiX = int(page.dpiX);
    options.dpiY = int(page.dpiY);
    const int result = options.DoModal();
    // Read before the result is tested, so the caller learns of a lost picture after a cancel as
    // well.
    printed.pictureGone = options.pictureGone != 0;
    // Only Print Picture prints; the job starts once the choice is made, so
    // a cancel sends nothing to the printer.
    if (result != host::ui::IDOK || !startJob(job))
        return printed;
    {
        // The block ends the wait cursor before finishJob, which may show a message.
        WaitCursor wait;
        drawPicture(job.graphics(), request.pictureFile, PlaceOnePicture(page, options.choice()));
    }
    finishJob(job);
    return printed;
}

// Here the choices come before the printer, the reverse of PrintPicture: the dialog needs nothing
// from the page, while the grid needs both the page and the chosen height.
void PrintProofSheets(QWidget* owner, const QStringList& pictures, const QString& watchedFolder,
                      const QString& prompt) {
    // Counts the names in the list, not the readable pictures; if only one of them can be read, it
    // is still printed.
    if (pictures.size() < 2) {
        ReportMessage(kTooFewPictures);
        return;
    }
    CPrintAllPicturesDlg choices(owner);
    choices.SetWatchedFolder(watchedFolder);
    choices.SetPromptText(prompt);
    if (choices.DoModal() != host::ui::IDOK)
        return;
    std::unique_ptr<QPrinter> printer = host::ui::pickPrinter(owner);
    if (!printer)
        return;
    PrintJob job(std::move(printer));
    const PageGeometry page = job.geometry();
    const ProofSheetGrid grid = ProofSheetGridFor(page, choices.pictureHeight);
    // Tested before the job starts, so there is nothing to abort. The sheet loop also relies on at
    // least one cell: with none, it would ask for a new page before the first picture.
    if (grid.cellsPerPage() < 1) {
        ReportMessage(kCellTooLarge);
        return;
    }
    if (!startJob(job))
        return;
    switch (formatProofSheets(owner, job, pictures, grid, choices.namesFlag != 0)) {
    case SheetsOutcome::Formatted:
        finishJob(job);
        break;
    case SheetsOutcome::Stopped:
        // The user stopped the job, so it is dropped without a message.
        job.abort();
        break;
    case SheetsOutcome::NothingReadable:
        job.abort();
        ReportMessage(kNothingReadable);
        break;
    case SheetsOutcome::PageRefused:
        job.abort();
        // newPage tells only that it failed, so a general error code supplies the text.
        reportPrintFailure(job, host::Status(host::ERROR_GEN_FAILURE));
        break;
    }
}
