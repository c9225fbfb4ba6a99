/*
 * Reads line-based files piece by piece and writes text files whole, with helpers for lists of
 * lines and for keyed lines built on top. On the reading side, a raw piece loses its byte-order
 * mark, becomes UTF-8 if it was UTF-16, and joins a buffer from which lines are cut. The reader's
 * status is the one record of failure: once it is not ok, no further line comes, so a caller must
 * check it after the last line to tell the end of the file from an error. On the writing side,
 * text gathers in memory and reaches the disk in close().
 */
#include "TextFile.h"

#include "Files.h"

#include <QSet>
#include <QStringDecoder>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace host::files {

namespace {

// A CR goes before each LF whatever stands there already, so text that holds CR LF comes out as CR
// CR LF, which findLineEnd reads back as one line end.
QByteArray toTextMode(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (char c : bytes) {
        if (c == '\n')
            out.append('\r');
        out.append(c);
    }
    return out;
}

// Where the line that starts at `from` ends and the next one starts; both
// -1 while the buffer does not hold its end yet.
struct LineEnd {
    qsizetype end = -1;
    qsizetype next = -1;
};

// In "ab\r\r\ncd" from 0 the CR run starts at 2 and its LF is at 4, giving {2, 5}. In "a\r\rb" no
// LF follows the run, so only its first CR is consumed, {1, 2}, and the second ends an empty line.
LineEnd findLineEnd(const QByteArray& buffer, qsizetype from, bool atEnd) {
    const char* data = buffer.constData();
    const qsizetype size = buffer.size();
    const auto* lf = static_cast<const char*>(std::memchr(data + from, '\n', size_t(size - from)));
    const qsizetype lfAt = lf ? lf - data : size;
    // The search stops at the LF: a CR past it belongs to a later line.
    const auto* cr = static_cast<const char*>(std::memchr(data + from, '\r', size_t(lfAt - from)));
    if (!cr) {
        if (lf)
            return {lfAt, lfAt + 1};
        // A last line without a line end runs to the end of the buffer.
        return atEnd ? LineEnd{size, size} : LineEnd{};
    }
    const qsizetype crAt = cr - data;
    qsizetype run = crAt;
    while (run < size && data[run] == '\r')
        ++run;
    if (run < size && data[run] == '\n')
        return {crAt, run + 1};
    // CRs at the end of what was read may still be followed by their LF.
    if (run == size && !atEnd)
        return {};
    return {crAt, crAt + 1};
}

// Warns once for each path while the process runs; the lock guards the set, which all readers
// share.
void warnRefused(const QString& path, qint64 largestFile) {
    static std::mutex lock;
    static QSet<QString> warned;
    const std::lock_guard<std::mutex> held(lock);
    if (warned.contains(path))
        return;
    warned.insert(path);
    std::fprintf(stderr,
                 "Orvane: %s is not read: it is larger than such a file can be (%lld MB), "
                 "or holds a line longer than %lld MB\n",
                 path.toLocal8Bit().constData(), static_cast<long long>(largestFile >> 20),
                 static_cast<long long>(longestTextLine >> 20));
}

// A piece of a file at a time: lines are read whole from it, and what has
// been read is dropped as the next piece comes.
constexpr qint64 pieceSize = 64 * 1024;

} // namespace

TextFileReader::TextFileReader(const QString& path, qint64 largestFile)
    : path_(path), largestFile_(largestFile) {
    status_ = file_.open(path);
    if (status_.ok() && file_.size() > largestFile_)
        refuse();
}

TextFileReader::~TextFileReader() = default;

// Returns false so that fill() and readLineView() can return it directly.
bool TextFileReader::refuse() {
    status_ = Status(ERROR_FILE_TOO_LARGE);
    warnRefused(path_, largestFile_);
    file_.close();
    buffer_ = QByteArray();
    position_ = 0;
    return false;
}

// False means either the end of the file or a failure; only status_ tells them apart. Dropping the
// consumed bytes moves the buffer, which ends the life of a view given earlier.
bool TextFileReader::fill() {
    if (position_ > 0) {
        buffer_.remove(0, position_);
        position_ = 0;
    }
    QByteArray piece(pieceSize, Qt::Uninitialized);
    const qint64 got = file_.readAt(offset_, piece.data(), pieceSize);
    if (got < 0) {
        // Taken before close(), which could change errno.
        status_ = Status::fromErrno(errno);
        file_.close();
        return false;
    }
    if (got == 0) {
        atEnd_ = true;
        file_.close();
        return false;
    }
    offset_ += got;
    // A file that grew past the cap while it was read.
    if (offset_ > largestFile_)
        return refuse();
    piece.truncate(got);
    // Only the first piece can hold a mark; the same bytes further on are content.
    if (!started_) {
        started_ = true;
        if (piece.startsWith("\xEF\xBB\xBF")) {
            piece.remove(0, 3);
        } else if (piece.startsWith("\xFF\xFE") || piece.startsWith("\xFE\xFF")) {
            // The decoder lives as long as the reader because it carries a code unit split between
            // two pieces.
            utf16_ = std::make_unique<QStringDecoder>(piece.startsWith("\xFF\xFE")
                                                          ? QStringConverter::Utf16LE
                                                          : QStringConverter::Utf16BE);
            piece.remove(0, 2);
        }
    }
    if (!utf16_) {
        buffer_.append(piece);
        return true;
    }
    QString text = (*utf16_)(piece);
    if (heldSurrogate_ != 0)
        text.prepend(QChar(std::exchange(heldSurrogate_, 0)));
    // Half a pair waits for its other half in the next piece.
    if (!text.isEmpty() && text.back().isHighSurrogate()) {
        // U+1F600 is D83D DE00: if the piece ends after D83D, converting that half alone to UTF-8
        // would lose the character.
        heldSurrogate_ = text.back().unicode();
        text.chop(1);
    }
    buffer_.append(text.toUtf8());
    return true;
}

bool TextFileReader::readLine(QByteArray* line) {
    QByteArrayView view;
    const bool read = readLineView(&view);
    *line = view.toByteArray();
    return read;
}

// Cuts a line from the buffer, calling fill() until its end is there.
bool TextFileReader::readLineView(QByteArrayView* line) {
    *line = QByteArrayView();
    while (status_.ok()) {
        if (atEnd_ && position_ >= buffer_.size())
            return false;
        const LineEnd found = findLineEnd(buffer_, position_, atEnd_);
        if (found.end >= 0) {
            if (found.end - position_ > longestTextLine)
                return refuse();
            *line = QByteArrayView(buffer_).sliced(position_, found.end - position_);
            position_ = found.next;
            return true;
        }
        // Checked before each further piece, so that a line with no end in sight cannot grow the
        // buffer without limit.
        if (buffer_.size() - position_ > longestTextLine)
            return refuse();
        // At the end of the file fill() fails with status_ still ok; the loop then goes round once
        // more to give out an unterminated last line.
        if (!fill() && !status_.ok())
            return false;
    }
    return false;
}

// An empty line is an empty string, not nullopt, so it does not end a caller's loop.
std::optional<QString> TextFileReader::readLineText() {
    QByteArray line;
    if (!readLine(&line))
        return std::nullopt;
    return QString::fromUtf8(line);
}

std::optional<QStringList> readTextLines(const QString& path, qint64 largestFile) {
    TextFileReader reader(path, largestFile);
    QStringList lines;
    while (std::optional<QString> line = reader.readLineText())
        lines.append(*line);
    if (!reader.status().ok())
        return std::nullopt;
    return lines;
}

// Reads to the end because an overlong line shows only when it is reached.
Status lineFileStatus(const QString& path, qint64 largestFile) {
    TextFileReader reader(path, largestFile);
    QByteArray line;
    while (reader.readLine(&line)) {
    }
    return reader.status();
}

TextFileWriter::TextFileWriter(const QString& path, Flush flush) : path_(path), flush_(flush) {
    // Find out now whether the file could be opened for writing, as fopen
    // would, so callers can skip their writes the way the program did.
    QString linux;
    status_ = detail::resolveFor(path, detail::Access::Write, &linux);
    if (status_.ok()) {
        // For "C:\a.ini" the parent is "C:", two characters, and is not checked; for
        // "C:\dir\a.ini" the folder "C:\dir\" must exist.
        if (const Result<FileInfo> info = fileInfo(path);
            info && (info->isFolder || info->readOnly))
            status_ = Status(ERROR_ACCESS_DENIED);
        else if (QString parent = path.section(u'\\', 0, -2);
                 !parent.isEmpty() && parent.size() > 2 && !isFolder(parent + u'\\'))
            status_ = Status(ERROR_PATH_NOT_FOUND);
    }
}

// A writer destroyed without close() still replaces the file with what it holds, and the result is
// lost.
TextFileWriter::~TextFileWriter() {
    if (!closed_)
        close().ignore(host::Because::NobodyToTell);
}

void TextFileWriter::write(const QString& text) {
    writeBytes(text.toUtf8());
}

void TextFileWriter::writeBytes(const QByteArray& bytes) {
    if (isOpen() && !closed_)
        data_.append(bytes);
}

// Only the first call acts; later ones return its status, whatever they ask for the old file.
Status TextFileWriter::close(OldFile old) {
    if (closed_)
        return status_;
    closed_ = true;
    if (!status_.ok())
        return status_;
    StagedReplacement replacement;
    status_ = replacement.stage(path_, toTextMode(data_), flush_);
    QString keptAs;
    // No old file to keep is no failure; any other failure here prevents the commit.
    if (status_.ok() && old == OldFile::KeptAside) {
        if (const Status kept = keepAside(path_, &keptAs);
            !kept.ok() && kept.code() != ERROR_FILE_NOT_FOUND)
            status_ = kept;
    }
    if (status_.ok())
        status_ = replacement.commit();
    // Only the rename in the same folder failed: the old file takes its name
    // back. Where even that fails it stays whole under the name keepAside gave.
    if (!status_.ok() && !keptAs.isEmpty())
        moveFile(keptAs, path_).ignore(Because::BestEffort);
    return status_;
}

Status writeTextFile(const QString& path, const QString& text) {
    TextFileWriter writer(path);
    writer.write(text);
    return writer.close();
}

bool readKeyedLines(const QString& path, const QStringList& keys,
                    const std::function<void(int keyIndex, const QString& value)>& onValue,
                    qint64 largestFile) {
    return readKeyedFile(path, keys, onValue, largestFile).status.ok();
}

// Values are held back until the whole file has been read, then given in file order; a repeated
// key is given each time.
KeyedFileRead readKeyedFile(const QString& path, const QStringList& keys,
                            const std::function<void(int keyIndex, const QString& value)>& onValue,
                            qint64 largestFile) {
    TextFileReader reader(path, largestFile);
    std::vector<std::pair<int, QString>> values;
    KeyedFileRead read;
    QByteArray bytes;
    while (reader.readLine(&bytes)) {
        // A fresh decoder for each line keeps one line's bad bytes from marking the next.
        // ConvertInitialBom keeps a mark at the start of a line as a character instead of dropping
        // it unnoticed.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                        QStringConverter::Flag::ConvertInitialBom);
        const QString line = utf8(bytes);
        // A byte that is not UTF-8 reads as a stand-in character, which a
        // rewrite of the line would put in its place.
        read.passedOver = read.passedOver || utf8.hasError();
        int key = 0;
        // With the keys "Name" and "NameSize" in that order, "NameSize=3" goes to "Name" with the
        // value "Size=3", so a longer key must come before its own prefix.
        while (key < keys.size() && !line.startsWith(keys[key]))
            ++key;
        if (key < keys.size())
            values.emplace_back(key, line.mid(keys[key].size()));
        else if (!line.isEmpty())
            read.passedOver = true;
    }
    read.status = reader.status();
    if (!read.status.ok())
        return read;
    for (const auto& [key, value] : values)
        onValue(key, value);
    return read;
}

} // namespace host::files
