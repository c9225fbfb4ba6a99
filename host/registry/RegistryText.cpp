/*
 * Converts between one line of the registry's text and a typed value. Reading goes from
 * parseValueLine, which takes the name and the "=", to parseData, which picks a reader by how the
 * data begins. A piece that does not fit makes the whole line come back as nothing, never as a
 * partly read value. formatValueLine goes the other way and falls back to hex for data the shorter
 * forms cannot hold. A caller with a value spread over lines joins them first, with continues and
 * joinContinued. No state is kept between calls.
 */
#include "RegistryText.h"

#include <cstring>

namespace host::registry::text {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView text) {
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A number of 1 to `digits` hex digits, nothing else.
std::optional<quint64> hexNumber(QByteArrayView text, int digits) {
    // An empty text is no number, so hexBytes refuses "01,,02" and a trailing comma. The length
    // limit also bounds the result: 2 digits fit a byte, 8 fit 32 bits and 16 just fill the
    // quint64, so the sum below cannot overflow.
    if (text.isEmpty() || text.size() > digits)
        return std::nullopt;
    quint64 n = 0;
    for (char c : text) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        n = n * 16 + quint64(d);
    }
    return n;
}

// Bytes written as hex pairs between commas ("01,ff,0a"); nothing when any
// is not one.
std::optional<QByteArray> hexBytes(QByteArrayView text) {
    QByteArray bytes;
    text = trimmed(text);
    // No bytes at all is a valid value, not a failure: "hex:" reads as an empty REG_BINARY, which
    // is also how formatValueLine writes one.
    if (text.isEmpty())
        return bytes;
    // Each byte takes two digits and a comma except the last, which has no comma: "01,ff,0a" is 8
    // characters, and 8 / 3 + 1 gives 3.
    bytes.reserve(text.size() / 3 + 1);
    for (;;) {
        const qsizetype comma = text.indexOf(',');
        const std::optional<quint64> byte =
            hexNumber(trimmed(comma < 0 ? text : text.first(comma)), 2);
        if (!byte)
            return std::nullopt;
        bytes.append(char(*byte));
        if (comma < 0)
            return bytes;
        text = text.sliced(comma + 1);
    }
}

// The text between a pair of quotes at the start, \\ and \" taken back; the
// position after the closing quote, or nothing when it has none.
std::optional<QByteArray> unquote(QByteArrayView text, qsizetype* end) {
    QByteArray out;
    // Starts at 1 because the caller has already seen the opening quote at 0.
    for (qsizetype i = 1; i < text.size(); ++i) {
        // Whatever follows a backslash is taken as it is, so an escaped quote does not end the
        // text. A backslash that is the last character has nothing to escape and is kept, but the
        // text then has no closing quote and is refused.
        if (text[i] == '\\' && i + 1 < text.size()) {
            out.append(text[++i]);
        } else if (text[i] == '"') {
            *end = i + 1;
            return out;
        } else {
            out.append(text[i]);
        }
    }
    return std::nullopt;
}

QByteArray quote(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size() + 2);
    out.append('"');
    for (char c : text) {
        if (c == '\\' || c == '"')
            out.append('\\');
        out.append(c);
    }
    out.append('"');
    return out;
}

bool startsWithLower(QByteArrayView text, const char* prefix) {
    const qsizetype n = qsizetype(std::strlen(prefix));
    return text.size() >= n &&
           QByteArrayView(text.first(n)).compare(prefix, Qt::CaseInsensitive) == 0;
}

QByteArray hexText(const QByteArray& data) {
    static const char digits[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(data.size() * 3);
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (i > 0)
            out.append(',');
        const auto byte = static_cast<unsigned char>(data[i]);
        out.append(digits[byte >> 4]);
        out.append(digits[byte & 15]);
    }
    return out;
}

// Lowest byte first, whatever the byte order of the host: 42 in 4 bytes gives 2a 00 00 00.
QByteArray littleEndian(quint64 n, int size) {
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = char((n >> (8 * i)) & 0xff);
    return out;
}

std::optional<Value> parseData(QByteArrayView data) {
    if (data.startsWith('"')) {
        qsizetype end = 0;
        std::optional<QByteArray> text = unquote(data, &end);
        // Only blanks may follow the closing quote; with anything else there the line is not read.
        if (!text || !trimmed(data.sliced(end)).isEmpty())
            return std::nullopt;
        // The file's text has no NUL, but the stored data counts one. formatValueLine takes it off
        // again.
        text->append('\0');
        return Value{REG_SZ, *text};
    }
    if (startsWithLower(data, "dword:")) {
        const std::optional<quint64> n = hexNumber(trimmed(data.sliced(6)), 8);
        return n ? std::optional(Value{REG_DWORD, littleEndian(*n, 4)}) : std::nullopt;
    }
    if (startsWithLower(data, "qword:")) {
        const std::optional<quint64> n = hexNumber(trimmed(data.sliced(6)), 16);
        return n ? std::optional(Value{REG_QWORD, littleEndian(*n, 8)}) : std::nullopt;
    }
    if (startsWithLower(data, "hex:")) {
        const std::optional<QByteArray> bytes = hexBytes(data.sliced(4));
        return bytes ? std::optional(Value{REG_BINARY, *bytes}) : std::nullopt;
    }
    if (startsWithLower(data, "hex(")) {
        const qsizetype close = data.indexOf("):");
        if (close < 0)
            return std::nullopt;
        // For "hex(b):" close is 5, so one character is taken and the type is 11, REG_QWORD. Up to
        // 8 digits are allowed, so any 32-bit type number can be read, named in ValueType or not.
        const std::optional<quint64> type = hexNumber(data.sliced(4, close - 4), 8);
        const std::optional<QByteArray> bytes = hexBytes(data.sliced(close + 2));
        if (!type || !bytes)
            return std::nullopt;
        return Value{ValueType(*type), *bytes};
    }
    return std::nullopt;
}

} // namespace

// Comments and key headers are ruled out first, since one that happens to end in a backslash must
// not swallow the line after it. Blanks after the backslash do not matter.
bool continues(QByteArrayView line) {
    line = trimmed(line);
    return !line.startsWith(';') && !line.startsWith('[') && line.endsWith('\\');
}

QByteArray joinContinued(const QByteArray& joined, QByteArrayView next) {
    // Expects a line for which continues is true: the last character is cut off unchecked as the
    // backslash. The indent of the next line goes too, so "hex:01,\" and "  02" become
    // "hex:01,02". The result still ends in a backslash when the next line does, so it can be
    // tested and joined again.
    QByteArray out(trimmed(joined).toByteArray());
    out.chop(1);
    out.append(trimmed(next));
    return out;
}

std::optional<ValueLine> parseValueLine(QByteArrayView line) {
    ValueLine parsed;
    qsizetype position = 0;
    if (line.startsWith('@')) {
        // The name stays empty, which stands for the default value. A line starting with "" gives
        // the same empty name, and is written back with @.
        position = 1;
    } else if (line.startsWith('"')) {
        const std::optional<QByteArray> name = unquote(line, &position);
        if (!name)
            return std::nullopt;
        parsed.name = QString::fromUtf8(*name);
    } else {
        return std::nullopt;
    }
    // The "=" must come directly after the name, and parseData allows no blank before the data
    // either.
    if (position >= line.size() || line[position] != '=')
        return std::nullopt;
    std::optional<Value> value = parseData(line.sliced(position + 1));
    if (!value)
        return std::nullopt;
    parsed.value = std::move(*value);
    return parsed;
}

QByteArray formatValueLine(const QString& name, const Value& value) {
    QByteArray line = name.isEmpty() ? QByteArray("@") : quote(name.toUtf8());
    line.append('=');
    const QByteArray& data = value.data;
    // A string with a line break in it would end its line early; it is kept
    // as bytes instead, as one without its NUL is.
    const bool plainString = value.type == REG_SZ && data.endsWith('\0') &&
                             data.indexOf('\0') == data.size() - 1 && !data.contains('\n') &&
                             !data.contains('\r');
    // The NUL has to be the last byte and the only one, because reading adds exactly one back.
    // Empty data has none and is written as "hex(1):", which keeps it apart from the empty string
    // "".
    if (plainString) {
        line.append(quote(data.chopped(1)));
    } else if (value.type == REG_DWORD && data.size() == 4) {
        line.append("dword:");
        // Padded to the usual eight digits: 42 becomes 0000002a.
        line.append(QByteArray::number(value.dword(), 16).rightJustified(8, '0'));
    } else if (value.type == REG_BINARY) {
        line.append("hex:");
        line.append(hexText(data));
    } else {
        // Also takes a REG_DWORD that is not 4 bytes long, so its odd size survives, and a
        // REG_QWORD, which is written as hex(b) even if it was read from "qword:".
        line.append("hex(");
        line.append(QByteArray::number(quint32(value.type), 16));
        line.append("):");
        line.append(hexText(data));
    }
    return line;
}

} // namespace host::registry::text
