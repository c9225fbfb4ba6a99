#pragma once

#include "Files.h"
#include "Status.h"
#include "StreamFiles.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QStringDecoder;

namespace host::files {

// Caps on what a file of lines may hold, which no real file reaches: a line
// of a settings file holds a path or a caption, and the files hold a few
// dozen lines, or a line for each picture of an album. A file past them is
// refused whole rather than held in memory.
constexpr qint64 longestTextLine = qint64(1) << 20;
// Settings files, album projects and password.ini.
constexpr qint64 largestSettingsFile = qint64(8) << 20;
// The lists that grow with the collection: keywords.ini, view.ini.
constexpr qint64 largestListFile = qint64(256) << 20;

// A file of lines read as a stream, a piece at a time, so that no file is
// ever held whole. LF, CR LF, CR CR LF (what writing CR LF in text mode
// leaves) and a lone CR each end a line. Lines are read whole whatever their
// length up to longestTextLine: a line cut into pieces would hand the rest of a
// long path to the next key, or cut it inside a character. A file that
// starts with a UTF-16 byte-order mark is read as UTF-16, one with UTF-8's
// mark without it; lines come as UTF-8 either way.
class TextFileReader {
public:
    explicit TextFileReader(const QString& path, qint64 largestFile = largestSettingsFile);
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // False when the file did not open or was refused.
    bool isOpen() const { return status_.ok(); }
    // Why the file did not open, or ERROR_FILE_TOO_LARGE once a line or the
    // file went past its cap (then no further line is read).
    Status status() const { return status_; }

    // The next line without its line end; false at the end of the file or
    // when the file was refused.
    bool readLine(QByteArray* line);
    std::optional<QString> readLineText();
    // The same line as a view of the reader's own buffer, which the next
    // read may move: for a caller that keeps only what it makes of the line.
    bool readLineView(QByteArrayView* line);

private:
    bool fill();
    bool refuse();

    QString path_;
    qint64 largestFile_;
    Status status_;
    InputFile file_;
    qint64 offset_ = 0;
    bool atEnd_ = false;
    bool started_ = false;
    std::unique_ptr<QStringDecoder> utf16_;
    // The first half of a pair that a piece of UTF-16 ended on.
    char16_t heldSurrogate_ = 0;
    QByteArray buffer_;
    qsizetype position_ = 0;
};

// Every line of a text file, line ends removed; nothing when the file does
// not open or is refused.
std::optional<QStringList> readTextLines(const QString& path,
                                         qint64 largestFile = largestSettingsFile);

// Whether a file reads as lines within the caps: its open failure, or
// ERROR_FILE_TOO_LARGE; for a caller that tells the user why it could not.
Status lineFileStatus(const QString& path, qint64 largestFile = largestSettingsFile);

// What a whole-file write does with the file it replaces: lets it go, or,
// for a file that could not be read whole, keeps it aside (keepAside) so
// that what the write leaves out is not lost.
enum class OldFile { Replaced, KeptAside };

// A file written whole in text mode: LF is written as CR LF. The text is kept
// until close(), which replaces the file atomically; a failure leaves the old
// file as it was.
class TextFileWriter {
public:
    explicit TextFileWriter(const QString& path, Flush flush = Flush::ToDisk);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // False when the file could not be opened for writing (missing folder,
    // read-only, in use); writes are then dropped.
    bool isOpen() const { return status_.ok(); }
    void write(const QString& text);
    void writeBytes(const QByteArray& bytes);
    // An old file to keep goes aside only once the new one is whole beside
    // it, just before that takes the name: a full disk or a refused write
    // leaves it as it was, under its name.
    Status close(OldFile old = OldFile::Replaced);

private:
    QString path_;
    Flush flush_;
    Status status_;
    QByteArray data_;
    bool closed_ = false;
};

// Writes text in text mode as one whole-file replacement.
Status writeTextFile(const QString& path, const QString& text);

// The key-value convention of the program's settings files: each line is
// compared at its start with the keys in order (case-sensitive); the first
// key that matches receives the rest of the line, untrimmed. Returns false,
// and gives no value, when the file does not open or is refused, so a caller
// never takes half of a refused file.
bool readKeyedLines(const QString& path, const QStringList& keys,
                    const std::function<void(int keyIndex, const QString& value)>& onValue,
                    qint64 largestFile = largestSettingsFile);

// What readKeyedFile found besides the values it gave.
struct KeyedFileRead {
    // The reader's: the file's open failure, ERROR_FILE_TOO_LARGE, or success.
    Status status;
    // A line that is not empty started with none of the keys, or held bytes
    // that are not UTF-8: the values do not hold all the file did.
    bool passedOver = false;
};

// readKeyedLines for a caller that may replace the file later and must know
// whether the values it was given are all the file held.
KeyedFileRead readKeyedFile(const QString& path, const QStringList& keys,
                            const std::function<void(int keyIndex, const QString& value)>& onValue,
                            qint64 largestFile = largestSettingsFile);

} // namespace host::files
