/*
 * Keeps the picture filter's date, size, name and keyword settings in search.ini, one keyed line
 * for each value. Construction sets defaults and then lets the file override them;
 * WriteSearchSettings puts the held values back under the same keys. Reading and writing share one
 * key table, and the Key enum, that table and the array of written values must stay in the same
 * order.
 */
#include "CSearchSettings.h"

#include "CAppFolders.h"
#include "StorableNames.h"
#include "files/TextFile.h"
#include "system/System.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace {

// Each value is the index of its text in kKeys. Date, Size, Name and Keyword are the on/off flags;
// FromDate and ToDate are days of the month, and FileSize is the number of kilobytes.
enum Key {
    Date,
    FromMonth,
    FromDate,
    FromYear,
    ToMonth,
    ToDate,
    ToYear,
    Size,
    Pos,
    FileSize,
    Name,
    FileName,
    Keyword,
    SearchKey,
};

// In the order they are tried and written.
const QStringList kKeys = {
    QStringLiteral("Date:"),     QStringLiteral("FromMonth:"), QStringLiteral("FromDate:"),
    QStringLiteral("FromYear:"), QStringLiteral("ToMonth:"),   QStringLiteral("ToDate:"),
    QStringLiteral("ToYear:"),   QStringLiteral("Size:"),      QStringLiteral("Pos:"),
    QStringLiteral("FileSize:"), QStringLiteral("Name:"),      QStringLiteral("FileName:"),
    QStringLiteral("Keyword:"),  QStringLiteral("SearchKey:"),
};

// The number a value starts with, read the way atoi reads it (leading blanks
// and a sign allowed), 0 when it starts with none; out-of-range values stop
// at the ends of int instead of wrapping.
int leadingInteger(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    // One past the largest int, which is also the magnitude of the smallest. Clamping at each
    // digit keeps the qint64 from overflowing: "99999999999" ends as 2147483647 and "-99999999999"
    // as -2147483648, while " 12abc" gives 12.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(value * 10 + (text[i].unicode() - u'0'), limit);
    if (negative)
        return int(-value);
    return int(std::min(value, limit - 1));
}

QString flag(bool on) {
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

CSearchSettings::CSearchSettings() {
    // The clock is read once, so day, month and year belong to the same date. This must come
    // before Load, whose stored To values replace today's.
    const QDate today = host::system::now().date();
    toMonth = today.month();
    toDay = today.day();
    toYear = today.year();
    Load();
}

QString CSearchSettings::FilePath() {
    // Joined without a separator, so the work folder's path has to end in one.
    return CAppFolders().GetWorkFolder() + QStringLiteral("search.ini");
}

void CSearchSettings::Load() {
    // Only the exact text "Yes" turns a test on; "yes" or an empty value turns it off.
    const auto yes = [](const QString& value) { return value == u"Yes"; };
    host::files::readKeyedLines(FilePath(), kKeys, [&](int key, const QString& value) {
        switch (key) {
        case Date:
            useDate = yes(value);
            break;
        case Size:
            useSize = yes(value);
            break;
        case Name:
            useName = yes(value);
            break;
        case Keyword:
            useKeyword = yes(value);
            break;
        // Numbers are stored without a range check, so a month of 13 in the file reaches the
        // members as 13.
        case FromMonth:
            fromMonth = leadingInteger(value);
            break;
        case FromDate:
            fromDay = leadingInteger(value);
            break;
        case FromYear:
            fromYear = leadingInteger(value);
            break;
        case ToMonth:
            toMonth = leadingInteger(value);
            break;
        case ToDate:
            toDay = leadingInteger(value);
            break;
        case ToYear:
            toYear = leadingInteger(value);
            break;
        case Pos:
            sizePosition = leadingInteger(value);
            break;
        case FileSize:
            size = leadingInteger(value);
            break;
        case FileName:
            fileName_ = value;
            break;
        case SearchKey:
            searchKey_ = value;
            break;
        }
    });
}

host::Status WriteSearchSettings(const CSearchSettings& s) {
    // One entry for each key, in the order of kKeys: the loop below pairs them by index, so a key
    // added to one needs its value here too.
    const QString values[] = {
        flag(s.useDate),
        QString::number(s.fromMonth),
        QString::number(s.fromDay),
        QString::number(s.fromYear),
        QString::number(s.toMonth),
        QString::number(s.toDay),
        QString::number(s.toYear),
        flag(s.useSize),
        QString::number(s.sizePosition),
        QString::number(s.size),
        flag(s.useName),
        s.GetFileName(),
        flag(s.useKeyword),
        s.GetSearchKey(),
    };
    QStringList lines;
    for (int i = 0; i < kKeys.size(); ++i)
        lines.append(kKeys[i] + values[i]);
    return writeLineFile(CSearchSettings::FilePath(), lines);
}
