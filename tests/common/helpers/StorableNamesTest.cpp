/*
 * Checks the pair of helpers that guard texts stored one to a line: one tells whether a text fits,
 * the other strips what does not.
 */
#include "StorableNames.h"

#include <gtest/gtest.h>

TEST(StorableNamesTest, ControlCharactersCannotBeKeptOnALine) {
    const struct {
        QString text;
        bool storable;
        QString cleaned;
    } cases[] = {
        {QString(), true, QString()},
        {QStringLiteral("C:\\My Documents\\Beach 2005\\"), true,
         QStringLiteral("C:\\My Documents\\Beach 2005\\")},
        {QStringLiteral("\u6d77\u8fb9 caf\u00e9"), true, QStringLiteral("\u6d77\u8fb9 caf\u00e9")},
        {QStringLiteral("sun\nFile:C:\\x.jpg"), false, QStringLiteral("sunFile:C:\\x.jpg")},
        {QStringLiteral("a\r\nb"), false, QStringLiteral("ab")},
        {QStringLiteral("tab\there"), false, QStringLiteral("tabhere")},
        {QString(QChar(0)) + u'x', false, QStringLiteral("x")},
        {QStringLiteral("del\u007f"), false, QStringLiteral("del")},
        {QStringLiteral("next\u0085line"), false, QStringLiteral("nextline")},
    };
    // Control characters are removed, not replaced, so "a\r\nb" becomes "ab". Tab, delete and
    // U+0085 count as well as line breaks, while accented and Chinese letters stay. A text that
    // fits comes back unchanged.
    for (const auto& c : cases) {
        EXPECT_EQ(FitsOnOneLine(c.text), c.storable) << c.text.toStdString();
        EXPECT_EQ(WithoutControlCharacters(c.text), c.cleaned) << c.text.toStdString();
    }
}
