#include "AlbumPassword.h"

#include <gtest/gtest.h>

namespace {

// Made outside the program: salt 00 01 .. 0f, 10000 iterations, "sesame42".
const QString sesameRecord =
    QStringLiteral("10000:000102030405060708090a0b0c0d0e0f:"
                   "ca17efa9a04eb044ce53aa6a78a2ee05a3bd16a2ecdae2a2a9d2bc572bada7f0");

} // namespace

TEST(AlbumPasswordTest, RecordHasItsShapeAndAFreshSalt) {
    const QString a = makePasswordRecord(QStringLiteral("Sesame42"));
    const QString b = makePasswordRecord(QStringLiteral("Sesame42"));
    EXPECT_EQ(a.size(), 103);
    EXPECT_TRUE(a.startsWith(QStringLiteral("10000:")));
    EXPECT_TRUE(isPasswordRecord(a));
    EXPECT_EQ(a, a.toLower());
    EXPECT_NE(a.section(u':', 1, 1), b.section(u':', 1, 1));
    EXPECT_NE(a.section(u':', 2, 2), b.section(u':', 2, 2));
    EXPECT_EQ(checkPassword(a, QStringLiteral("sesame42")), PasswordCheck::Right);
    EXPECT_EQ(checkPassword(b, QStringLiteral("SESAME42")), PasswordCheck::Right);
}

TEST(AlbumPasswordTest, ChecksEntriesAgainstARecordMadeElsewhere) {
    struct Case {
        const char* entry;
        PasswordCheck result;
    } cases[] = {
        {"sesame42", PasswordCheck::Right}, {"SeSaMe42", PasswordCheck::Right},
        {"sesame43", PasswordCheck::Wrong}, {"sesame4", PasswordCheck::Wrong},
        {"", PasswordCheck::Wrong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(checkPassword(sesameRecord, QString::fromLatin1(c.entry)), c.result);
    }
    EXPECT_EQ(checkPassword(sesameRecord.toUpper(), QStringLiteral("sesame42")),
              PasswordCheck::Right);
}

TEST(AlbumPasswordTest, RefusesLinesOfAnotherShape) {
    const QString salt = QStringLiteral("000102030405060708090a0b0c0d0e0f");
    const QString key = sesameRecord.section(u':', 2, 2);
    const QString lines[] = {
        QString(),
        QStringLiteral("sesame42"),
        QStringLiteral("0:") + salt + u':' + key,
        QStringLiteral("010000:") + salt + u':' + key,
        QStringLiteral("-1:") + salt + u':' + key,
        QStringLiteral("+5:") + salt + u':' + key,
        QStringLiteral("1000001:") + salt + u':' + key,
        QStringLiteral("99999999999:") + salt + u':' + key,
        QStringLiteral("10000:") + salt.left(31) + u':' + key,
        QStringLiteral("10000:") + salt + u':' + key + u'0',
        QStringLiteral("10000:") + salt.left(31) + u'g' + u':' + key,
        QStringLiteral("10000:") + salt + u':' + key + u':',
        QStringLiteral("10000 :") + salt + u':' + key,
    };
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_FALSE(isPasswordRecord(line));
        EXPECT_EQ(checkPassword(line, QStringLiteral("sesame42")), PasswordCheck::DamagedRecord);
    }
    EXPECT_TRUE(isPasswordRecord(QStringLiteral("1000000:") + salt + u':' + key));
    EXPECT_TRUE(isPasswordRecord(QStringLiteral("1:") + salt + u':' + key));
}
