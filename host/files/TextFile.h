#pragma once

#include "Status.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace host::files {

// A file opened for reading in text mode: CR LF reads as LF. Lines are read
// whole whatever their length: a line cut into pieces would hand the rest of
// a long path to the next key, or cut it inside a character.
class TextFileReader {
public:
    explicit TextFileReader(const QString& path);

    bool isOpen() const { return status_.ok(); }
    Status status() const { return status_; }

    // The next line without its line feed; false at the end of the file.
    bool readLine(QByteArray* line);
    std::optional<QString> readLineText();

private:
    Status status_;
    QByteArray data_;
    qsizetype position_ = 0;
};

// Every line of a text file, line feeds removed; nothing when the file does
// not open.
std::optional<QStringList> readTextLines(const QString& path);

// A file written whole in text mode: LF is written as CR LF. The text is kept
// until close(), which replaces the file atomically; a failure leaves the old
// file as it was.
class TextFileWriter {
public:
    explicit TextFileWriter(const QString& path);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // False when the file could not be opened for writing (missing folder,
    // read-only, in use); writes are then dropped.
    bool isOpen() const { return status_.ok(); }
    void write(const QString& text);
    void writeBytes(const QByteArray& bytes);
    Status close();

private:
    QString path_;
    Status status_;
    QByteArray data_;
    bool closed_ = false;
};

// Writes text in text mode as one whole-file replacement.
Status writeTextFile(const QString& path, const QString& text);

// The key-value convention of the program's settings files: each line is
// compared at its start with the keys in order (case-sensitive); the first
// key that matches receives the rest of the line, untrimmed. Returns false
// when the file does not open.
bool readKeyedLines(const QString& path, const QStringList& keys,
                    const std::function<void(int keyIndex, const QString& value)>& onValue);

} // namespace host::files
