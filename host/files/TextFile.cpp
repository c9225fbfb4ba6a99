#include "TextFile.h"

#include "Files.h"

namespace host::files {

namespace {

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

QByteArray fromTextMode(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        out.append(bytes[i]);
    }
    return out;
}

} // namespace

TextFileReader::TextFileReader(const QString& path) {
    QByteArray raw;
    status_ = readFile(path, &raw);
    if (status_.ok())
        data_ = fromTextMode(raw);
}

bool TextFileReader::readLine(QByteArray* line) {
    line->clear();
    if (!isOpen() || position_ >= data_.size())
        return false;
    qsizetype end = data_.indexOf('\n', position_);
    if (end < 0)
        end = data_.size();
    *line = data_.mid(position_, end - position_);
    position_ = end + 1;
    return true;
}

std::optional<QString> TextFileReader::readLineText() {
    QByteArray line;
    if (!readLine(&line))
        return std::nullopt;
    return QString::fromUtf8(line);
}

std::optional<QStringList> readTextLines(const QString& path) {
    TextFileReader reader(path);
    if (!reader.isOpen())
        return std::nullopt;
    QStringList lines;
    while (std::optional<QString> line = reader.readLineText())
        lines.append(*line);
    return lines;
}

TextFileWriter::TextFileWriter(const QString& path) : path_(path) {
    // Find out now whether the file could be opened for writing, as fopen
    // would, so callers can skip their writes the way the program did.
    QString linux;
    status_ = detail::resolveFor(path, detail::Access::Write, &linux);
    if (status_.ok()) {
        FileInfo info;
        if (fileInfo(path, &info).ok() && (info.isFolder || info.readOnly))
            status_ = Status(ERROR_ACCESS_DENIED);
        else if (QString parent = path.section(u'\\', 0, -2);
                 !parent.isEmpty() && parent.size() > 2 && !isFolder(parent + u'\\'))
            status_ = Status(ERROR_PATH_NOT_FOUND);
    }
}

TextFileWriter::~TextFileWriter() {
    if (!closed_)
        close();
}

void TextFileWriter::write(const QString& text) {
    writeBytes(text.toUtf8());
}

void TextFileWriter::writeBytes(const QByteArray& bytes) {
    if (isOpen() && !closed_)
        data_.append(bytes);
}

Status TextFileWriter::close() {
    if (closed_)
        return status_;
    closed_ = true;
    if (!status_.ok())
        return status_;
    status_ = replaceFile(path_, toTextMode(data_));
    return status_;
}

Status writeTextFile(const QString& path, const QString& text) {
    TextFileWriter writer(path);
    writer.write(text);
    return writer.close();
}

bool readKeyedLines(const QString& path, const QStringList& keys,
                    const std::function<void(int keyIndex, const QString& value)>& onValue) {
    TextFileReader reader(path);
    if (!reader.isOpen())
        return false;
    while (std::optional<QString> line = reader.readLineText()) {
        for (int i = 0; i < keys.size(); ++i) {
            if (line->startsWith(keys[i])) {
                onValue(i, line->mid(keys[i].size()));
                break;
            }
        }
    }
    return true;
}

} // namespace host::files
