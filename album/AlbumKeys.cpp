/*
 * Turns the keyed lines of an album project into AlbumValues and builds such lines from keys and
 * values. One table pairs each key with its text and a small function that stores a value.
 * ReadAlbumLine and ReadAlbumValues both store through it, while AlbumKeyText and AlbumLine take
 * only the text. A value that fails its row's check is dropped or replaced and reading goes on, so
 * a bad line does not make the project unreadable. The last two functions write and find the line
 * that names the project file.
 */
#include "AlbumKeys.h"

#include "PageTables.h"
#include "files/TextFile.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

// Longest font or colour name taken from a project.
constexpr int kLongestStyleName = 40;
// The durations a timer takes: the index plus 3 seconds.
constexpr int kFewestDuration = -3;
constexpr int kMostDuration = 1000;

bool isStyleName(const QString& value) {
    // The size counts UTF-16 units, and both halves of a surrogate pair fail the test below, so
    // characters beyond U+FFFF are refused.
    if (value.isEmpty() || value.size() > kLongestStyleName)
        return false;
    return std::all_of(value.begin(), value.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'#';
    });
}

// Caption sizes are the page's FONT sizes, 1 to 7.
bool isFontSize(const QString& value) {
    return value.size() == 1 && value[0] >= u'1' && value[0] <= u'7';
}

// The value as the C library reads a decimal integer: its leading blanks,
// sign and digits, 0 when there are none.
long long leadingInteger(const QString& text) {
    qsizetype i = 0;
    // Only plain blanks are skipped; a tab ends the number before it starts and gives 0.
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    // isDigit() also accepts digits of other scripts, so the test against 128 keeps the
    // subtraction of '0' right. The cap at 2^31 after each digit keeps long input from
    // overflowing: "9999999999" stops at 2147483648, still far outside any duration. Text after
    // the digits is ignored, so " -2x" gives -2.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i)
        value = std::min<long long>(value * 10 + (text[i].unicode() - u'0'), 1LL << 31);
    return negative ? -value : value;
}

// Text without digits counts as 0, which is a valid index, so "abc" gives 0 while "" and "1001"
// give nothing. The row stores that nothing too, so a later bad line clears an earlier good
// duration.
std::optional<int> durationFrom(const QString& value) {
    if (value.isEmpty())
        return std::nullopt;
    const long long n = leadingInteger(value);
    if (n < kFewestDuration || n > kMostDuration)
        return std::nullopt;
    return int(n);
}

// A refused value leaves the member alone, be it the default or the value of an earlier line.
void setStyleName(QString* member, const QString& value) {
    if (isStyleName(value))
        *member = value;
}

// The readers capture nothing, so each converts to a plain function pointer.
struct KeyRow {
    AlbumKey key;
    const char* text;
    void (*read)(AlbumValues*, const QString& value);
};

// In the order the builder writes the lines.
const KeyRow kKeys[] = {
    {AlbumKey::Title, "AlbumTitle:", [](AlbumValues* a, const QString& v) { a->title = v; }},
    {AlbumKey::Color, "Color:",
     [](AlbumValues* a, const QString& v) { a->color = ColorName(ColorIndexFromName(v)); }},
    {AlbumKey::Effects, "Effects:",
     [](AlbumValues* a, const QString& v) {
         // The name kept is the one its number stands for.
         a->effectNumber = EffectNumberFromName(v);
         a->effectName = EffectNameFromNumber(a->effectNumber);
     }},
    {AlbumKey::Screensaver, "Screensaver:",
     [](AlbumValues* a, const QString& v) { a->screensaver = v.toLower() == u"yes"; }},
    {AlbumKey::AutoPlay,
     "AutoPlay:", [](AlbumValues* a, const QString& v) { a->autoPlay = v == u"Yes"; }},
    {AlbumKey::Duration,
     "Duration:", [](AlbumValues* a, const QString& v) { a->duration = durationFrom(v); }},
    {AlbumKey::Music, "Music:", [](AlbumValues* a, const QString& v) { a->music = v; }},
    {AlbumKey::Font,
     "Font:", [](AlbumValues* a, const QString& v) { setStyleName(&a->style.font, v); }},
    {AlbumKey::FontSize, "FontSize:",
     [](AlbumValues* a, const QString& v) {
         if (isFontSize(v))
             a->style.size = v;
     }},
    {AlbumKey::FontColor,
     "FontColor:", [](AlbumValues* a, const QString& v) { setStyleName(&a->style.color, v); }},
    {AlbumKey::FontBackground, "FontBackground:",
     [](AlbumValues* a, const QString& v) { setStyleName(&a->style.background, v); }},
    {AlbumKey::Bold,
     "Bold:", [](AlbumValues* a, const QString& v) { a->style.bold = v == u"Yes"; }},
    {AlbumKey::Italic,
     "Italic:", [](AlbumValues* a, const QString& v) { a->style.italic = v == u"Yes"; }},
    {AlbumKey::Underline,
     "Underline:", [](AlbumValues* a, const QString& v) { a->style.underline = v == u"Yes"; }},
    {AlbumKey::Caption, "Caption:", [](AlbumValues* a, const QString& v) { a->captions << v; }},
    {AlbumKey::Picture, "Picture:", [](AlbumValues* a, const QString& v) { a->pictures << v; }},
    {AlbumKey::File, "File:",
     [](AlbumValues* a, const QString& v) {
         // Captions, pictures, widths and heights keep an entry even for an empty value; files
         // does not, so its indexes need not match theirs.
         if (!v.isEmpty())
             a->files << v;
     }},
    {AlbumKey::Width, "Width:", [](AlbumValues* a, const QString& v) { a->widths << v; }},
    {AlbumKey::Height, "Height:", [](AlbumValues* a, const QString& v) { a->heights << v; }},
};

// The result of the search is used without a test for the end, so every AlbumKey must have a row
// in kKeys: add the row together with a new enumerator.
const KeyRow& rowOf(AlbumKey key) {
    return *std::find_if(std::begin(kKeys), std::end(kKeys),
                         [key](const KeyRow& row) { return row.key == key; });
}

} // namespace

QString AlbumKeyText(AlbumKey key) {
    return QLatin1String(rowOf(key).text);
}

QString AlbumLine(AlbumKey key, const QString& value) {
    return AlbumKeyText(key) + value;
}

QString AlbumYesNo(bool on) {
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

void ReadAlbumLine(const QString& line, AlbumValues* values) {
    // No key is the start of another, so the first that matches is the one.
    for (const KeyRow& row : kKeys) {
        // The colon belongs to the key, which is what keeps "Font:" from matching "FontSize:5".
        // Nothing is trimmed after it: "FontSize: 5" passes on " 5", two characters, and the size
        // is refused.
        const QLatin1String key(row.text);
        if (line.startsWith(key)) {
            row.read(values, line.mid(key.size()));
            return;
        }
    }
}

std::optional<AlbumValues> ReadAlbumValues(const QString& path) {
    // Built once, in table order, because the key number handed to the callback below is used as
    // an index into kKeys.
    static const QStringList keys = [] {
        QStringList texts;
        for (const KeyRow& row : kKeys)
            texts << QLatin1String(row.text);
        return texts;
    }();
    AlbumValues values;
    // Values gathered before a failure are dropped with the local object; the caller gets nothing
    // rather than half a project.
    if (!host::files::readKeyedLines(path, keys, [&values](int key, const QString& value) {
            kKeys[key].read(&values, value);
        }))
        return std::nullopt;
    return values;
}

namespace {

const QLatin1String kAlbumIniKey("Settings:");

} // namespace

QString AlbumIniLine(const QString& projectFileName) {
    return kAlbumIniKey + projectFileName;
}

// The loop runs on after a match so that the last one wins; without any match the name is empty.
QString ProjectNameOfAlbumIni(const QStringList& lines) {
    QString name;
    for (const QString& line : lines) {
        if (line.startsWith(kAlbumIniKey))
            name = line.mid(kAlbumIniKey.size());
    }
    return name;
}
