#include "PrintJob.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace host::print {

namespace {

// A new file beside the target under a hidden name of its own, made with the
// user's usual permissions (the umask applies, as it would to the target).
Status createPartFile(const QString& target, QString* made) {
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                             QStringLiteral(".part-") +
                             QString::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(QFile::encodeName(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            *made = name;
            return Status::success();
        }
        if (errno != EEXIST)
            return Status::fromErrno(errno);
    }
    return Status(ERROR_FILE_EXISTS);
}

// The engine does not report a write that failed (a full disk): a document
// cut short lacks the end-of-file marker that its last write puts there.
bool endsWholeDocument(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return false;
    if (!file.seek(file.size() - 16))
        return false;
    return file.read(16).trimmed().endsWith("%%EOF");
}

} // namespace

PageGeometry pageGeometryOf(const QPrinter& printer) {
    PageGeometry geometry;
    geometry.dpiX = printer.logicalDpiX();
    geometry.dpiY = printer.logicalDpiY();
    if (!(geometry.dpiX > 0) || !(geometry.dpiY > 0))
        return PageGeometry();
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    geometry.offX = (page.left() - paper.left()) / geometry.dpiX;
    geometry.offY = (page.top() - paper.top()) / geometry.dpiY;
    geometry.pageW = page.width() / geometry.dpiX;
    geometry.pageH = page.height() / geometry.dpiY;
    return geometry;
}

PrintJob::PrintJob(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {
    target_ = printer_->outputFileName();
}

PrintJob::~PrintJob() {
    if (graphics_)
        abort();
}

StartResult PrintJob::start(const QString& documentName) {
    printer_->setDocName(documentName);
    if (!target_.isEmpty()) {
        const Status made = createPartFile(target_, &partFile_);
        if (!made.ok())
            return {StartOutcome::OutputNotWritable, made};
        printer_->setOutputFileName(partFile_);
    }
    graphics_ = std::make_unique<gfx::Graphics>(printer_.get());
    if (graphics_->status() == gfx::GraphicsStatus::Ok)
        return {};
    graphics_.reset();
    if (!partFile_.isEmpty()) {
        removePartFile();
        return {StartOutcome::OutputNotWritable, Status(ERROR_ACCESS_DENIED)};
    }
    return {StartOutcome::CannotPaint, Status()};
}

bool PrintJob::newPage() {
    return graphics_ && printer_->newPage();
}

void PrintJob::abort() {
    // Qt's own abort reaches the printers that can take a job back; a PDF
    // is simply never put in its place.
    printer_->abort();
    graphics_.reset();
    removePartFile();
}

Status PrintJob::finish() {
    if (!graphics_)
        return Status(ERROR_INVALID_PARAMETER);
    graphics_.reset(); // ends painting: the printer writes or sends the document
    if (partFile_.isEmpty())
        return printer_->printerState() == QPrinter::Error ? Status(ERROR_GEN_FAILURE)
                                                           : Status::success();
    if (!endsWholeDocument(partFile_)) {
        removePartFile();
        return Status(ERROR_DISK_FULL);
    }
    if (::rename(QFile::encodeName(partFile_).constData(),
                 QFile::encodeName(target_).constData()) != 0) {
        const Status failed = Status::fromErrno(errno);
        removePartFile();
        return failed;
    }
    partFile_.clear();
    return Status::success();
}

void PrintJob::removePartFile() {
    if (partFile_.isEmpty())
        return;
    ::unlink(QFile::encodeName(partFile_).constData());
    partFile_.clear();
}

} // namespace host::print
