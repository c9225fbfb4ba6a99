/*
 * Builds a new zip archive with libzip, whose output goes through a callback instead of to a file
 * libzip opens itself. create() checks the target and opens an archive on that callback, addFile()
 * registers one source file at a time, and close() has libzip read, compress and write them, which
 * drives the begin, write, seek and commit steps of the shared Output. The bytes go to a temporary
 * file that is renamed over the target at commit, so a failed write leaves an earlier archive
 * there as it was. Output also keeps the Status of a failed step for create() and close() to
 * return.
 */
#include "ZipWriter.h"

#include "files/Files.h"
#include "files/NameMapping.h"

#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace host::zip {

namespace {

Status lastError() {
    return Status::fromErrno(errno);
}

mode_t newFileMode() {
    // umask() tells the mask only by replacing it, so a second call puts it back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A mask of 022 gives 0644; mkostemp() makes its file 0600, which commit() widens to this.
    return 0666 & ~mask;
}

// Where libzip writes the archive: a temporary file beside it, through the
// drive map and its injected faults, renamed into place once whole.
struct Output {
    QString target; // Windows path
    QByteArray temporary;
    QByteArray destination;
    // -1 while no temporary file is open, which makes rollback() do nothing after a commit.
    int fd = -1;
    zip_uint64_t position = 0;
    zip_uint64_t length = 0;
    Status status;
    zip_error_t error;

    zip_int64_t fail(Status failure, int zipError) {
        status = failure;
        zip_error_set(&error, zipError, 0);
        return -1;
    }

    zip_int64_t begin() {
        QString linux;
        if (Status s = files::detail::resolveFor(target, files::detail::Access::Write, &linux);
            !s.ok())
            return fail(s, ZIP_ER_TMPOPEN);
        destination = files::encodeLinuxName(linux);
        const QFileInfo info(linux);
        // For "/d/a.zip" this is "/d/.a.zip.XXXXXX": the same folder, so the rename stays on one
        // filesystem. mkostemp() fills in the X's in place, and commit() and rollback() use the
        // resulting name.
        temporary = files::encodeLinuxName(info.path() + QStringLiteral("/.") + info.fileName() +
                                           QStringLiteral(".XXXXXX"));
        fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0)
            return fail(errno == ENOENT ? Status(ERROR_PATH_NOT_FOUND) : lastError(),
                        ZIP_ER_TMPOPEN);
        position = length = 0;
        return 0;
    }

    zip_int64_t write(const void* data, zip_uint64_t size) {
        const char* bytes = static_cast<const char*>(data);
        zip_uint64_t done = 0;
        while (done < size) {
            // pwrite() may take less than asked. At position 100 with 50 bytes, a first call that
            // writes 30 is followed by one for 20 bytes at 130.
            const ssize_t n = ::pwrite(fd, bytes + done, size - done, off_t(position + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return fail(lastError(), ZIP_ER_WRITE);
            done += zip_uint64_t(n);
        }
        position += size;
        // After a seek back to rewrite earlier bytes, the length must not shrink to the position.
        length = std::max(length, position);
        return zip_int64_t(size);
    }

    zip_int64_t seek(void* data, zip_uint64_t size) {
        const zip_int64_t to = zip_source_seek_compute_offset(position, length, data, size, &error);
        if (to < 0)
            return -1;
        position = zip_uint64_t(to);
        return 0;
    }

    zip_int64_t commit() {
        ::fchmod(fd, newFileMode());
        // A delayed write error can first show at close, so the rename waits for its result.
        const int closed = ::close(fd);
        fd = -1;
        if (closed != 0) {
            // Saved before unlink(), which may overwrite errno.
            const Status failure = lastError();
            ::unlink(temporary.constData());
            return fail(failure, ZIP_ER_WRITE);
        }
        if (::rename(temporary.constData(), destination.constData()) != 0) {
            const Status failure = lastError();
            ::unlink(temporary.constData());
            return fail(failure, ZIP_ER_RENAME);
        }
        return 0;
    }

    void rollback() {
        if (fd < 0)
            return;
        ::close(fd);
        fd = -1;
        ::unlink(temporary.constData());
    }
};

zip_int64_t outputCallback(void* state, void* data, zip_uint64_t size, zip_source_cmd_t command) {
    Output& output = *static_cast<Output*>(state);
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_STAT:
        // The archive is always made anew: there is nothing to read. libzip
        // takes a read error of ENOENT, and only that, as no archive yet.
        zip_error_set(&output.error, ZIP_ER_READ, ENOENT);
        return -1;
    case ZIP_SOURCE_BEGIN_WRITE:
        return output.begin();
    case ZIP_SOURCE_WRITE:
        return output.write(data, size);
    case ZIP_SOURCE_SEEK_WRITE:
        return output.seek(data, size);
    case ZIP_SOURCE_TELL_WRITE:
        return zip_int64_t(output.position);
    case ZIP_SOURCE_COMMIT_WRITE:
        return output.commit();
    case ZIP_SOURCE_ROLLBACK_WRITE:
        output.rollback();
        return 0;
    case ZIP_SOURCE_REMOVE:
        // An archive without entries: nothing is put in the name's place.
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&output.error, data, size);
    // The Output belongs to the Archive and is not deleted here; only a temporary file left
    // uncommitted goes.
    case ZIP_SOURCE_FREE:
        output.rollback();
        return 0;
    default:
        zip_error_set(&output.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

bool isOneComponent(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(u'\\');
}

} // namespace

struct ZipWriter::Archive {
    Output output;
    zip_t* zip = nullptr;

    Archive() { zip_error_init(&output.error); }
    ~Archive() {
        // Discarding frees the source, which calls outputCallback once more, so the output's error
        // must still be valid here.
        if (zip)
            zip_discard(zip);
        zip_error_fini(&output.error);
    }
    // libzip holds a pointer to the output member, so an Archive must stay where it was made.
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
};

ZipWriter::ZipWriter() = default;
ZipWriter::~ZipWriter() = default;

Status ZipWriter::create(const QString& path) {
    archive_.reset();
    auto archive = std::make_unique<Archive>();
    archive->output.target = path;
    QString linux;
    if (Status s = files::detail::resolveFor(path, files::detail::Access::Create, &linux); !s.ok())
        return s;
    if (files::isFolder(path))
        return Status(ERROR_ACCESS_DENIED);
    struct stat folder;
    if (::stat(files::encodeLinuxName(QFileInfo(linux).path()).constData(), &folder) != 0 ||
        !S_ISDIR(folder.st_mode))
        return Status(ERROR_PATH_NOT_FOUND);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(outputCallback, &archive->output, &error);
    if (!source) {
        zip_error_fini(&error);
        return Status(ERROR_NOT_ENOUGH_MEMORY);
    }
    archive->zip = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive->zip) {
        // The source belongs to libzip only once the open has succeeded; until then it is freed
        // here. The same holds for zip_file_add() in addFile().
        zip_source_free(source);
        return archive->output.status.ok() ? Status(ERROR_GEN_FAILURE) : archive->output.status;
    }
    archive_ = std::move(archive);
    return Status();
}

Status ZipWriter::addFile(const QString& sourcePath, const QString& entryName) {
    if (!archive_)
        return Status(ERROR_INVALID_PARAMETER);
    if (!isOneComponent(entryName))
        return Status(ERROR_INVALID_NAME);
    QString linux;
    if (Status s = files::detail::resolveFor(sourcePath, files::detail::Access::Read, &linux);
        !s.ok())
        return s;
    // libzip reads the file's data only in close(), where a failure no longer tells which file it
    // was, so it is tried here.
    if (!files::opensForReading(sourcePath))
        return files::exists(sourcePath) ? Status(ERROR_ACCESS_DENIED)
                                         : Status(ERROR_FILE_NOT_FOUND);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_file_create(files::encodeLinuxName(linux).constData(), 0, -1, &error);
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (!source)
        return code == ZIP_ER_NOENT ? Status(ERROR_FILE_NOT_FOUND) : Status(ERROR_ACCESS_DENIED);
    const zip_int64_t index =
        zip_file_add(archive_->zip, entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    // A name already in the archive also ends here, as no overwrite flag is given.
    if (index < 0) {
        zip_source_free(source);
        return Status(ERROR_INVALID_NAME);
    }
    if (zip_set_file_compression(archive_->zip, zip_uint64_t(index), ZIP_CM_DEFLATE,
                                 kDeflateLevel) != 0)
        return Status(ERROR_INVALID_PARAMETER);
    return Status();
}

Status ZipWriter::close() {
    if (!archive_)
        return Status(ERROR_INVALID_PARAMETER);
    // Taken out of the member first, so the writer is closed whatever the outcome and needs a new
    // create().
    std::unique_ptr<Archive> archive = std::move(archive_);
    if (zip_close(archive->zip) == 0) {
        // A successful zip_close() has freed the handle; after a failed one it is still held, and
        // the destructor discards it.
        archive->zip = nullptr;
        return Status();
    }
    // Anything but the output's own failure is a file libzip could not read.
    return archive->output.status.ok() ? Status(ERROR_GEN_FAILURE) : archive->output.status;
}

} // namespace host::zip
