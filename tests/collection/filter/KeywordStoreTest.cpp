/*
 * Checks the store that ties keywords to picture paths and keeps them in keywords.ini as pairs of
 * File and Keyword lines. The store loads the file when it is made, answers lookups through an
 * index over its entries, and writes them back on Save, or at its end if its owner set the dirty
 * flag and something changed. Tests therefore put the store in a scope of its own when the file is
 * to be read after it has gone. Much of the weight lies on not losing data: duplicates, other
 * encodings, lines not understood and failing files. A plain list searched from the front serves
 * as the model for the index.
 */
#include "CKeywordStore.h"
#include "WorkFolderTest.h"
#include "files/Files.h"

#include <random>

namespace {

// These paths are 15 characters long, which is the 0015 in front of the entries below.
const QString kSea = QStringLiteral("C:\\Pics\\sea.jpg");
const QString kDog = QStringLiteral("C:\\Pics\\dog.jpg");
const QString kCat = QStringLiteral("C:\\Pics\\cat.jpg");

} // namespace

class KeywordStoreTest : public WorkFolderTest {
protected:
    void writeKeywords(const QByteArray& text) {
        writeWorkFile(QStringLiteral("keywords.ini"), text);
    }
    // The tests also use this where no keywords.ini was written and expect empty bytes, so it does
    // not tell a missing file from an empty one.
    QByteArray keywordsFile() const { return readWorkFile(QStringLiteral("keywords.ini")); }
};

TEST_F(KeywordStoreTest, AnEntryIsTheFourDigitLengthThePathAndTheKeyword) {
    // Path and keyword are joined without a separator, so the length in front is what tells where
    // the path ends: C:\Pics\ab.jpg has 14 characters, hence 0014.
    CKeywordStore store;
    ASSERT_TRUE(store.SetKeyword(QStringLiteral("C:\\Pics\\ab.jpg"), QStringLiteral("beach")));
    ASSERT_TRUE(store.SetKeyword(QString(123, u'p'), QStringLiteral("x")));
    EXPECT_EQ(store.GetEntries(),
              QStringList({QStringLiteral("0014C:\\Pics\\ab.jpgbeach"),
                           QStringLiteral("0123") + QString(123, u'p') + QStringLiteral("x")}));
}

TEST_F(KeywordStoreTest, LoadPairsEachKeywordLineWithTheFileLineBeforeIt) {
    writeKeywords("File:C:\\Pics\\sea.jpg\r\nKeyword:seaside\r\n"
                  "File:C:\\Pics\\lost.jpg\r\n" // no keyword line: no entry
                  "File:C:\\Pics\\dog.jpg\r\n"  // the later file line wins
                  "noise\r\nKeyword:dogs\r\n"
                  "Keyword:orphan\r\n" // no file line: an empty path
                  "File:C:\\Pics\\cat.jpg\r\nKeyword:\r\n");
    CKeywordStore store;
    // The last File line is followed by an empty Keyword line and still makes an entry, which has
    // nothing after its path.
    EXPECT_EQ(store.GetEntries(),
              QStringList({QStringLiteral("0015C:\\Pics\\sea.jpgseaside"),
                           QStringLiteral("0015C:\\Pics\\dog.jpgdogs"),
                           QStringLiteral("0000orphan"), QStringLiteral("0015C:\\Pics\\cat.jpg")}));
    EXPECT_EQ(store.FindKeyword(kSea), QStringLiteral("seaside"));
    // An empty result stands both for no entry and for an entry with an empty keyword.
    EXPECT_EQ(store.FindKeyword(QStringLiteral("C:\\Pics\\lost.jpg")), QString());
    EXPECT_EQ(store.FindKeyword(QString()), QString()); // even though an empty path has an entry
}

TEST_F(KeywordStoreTest, MissingFileLeavesNoEntries) {
    CKeywordStore store;
    EXPECT_TRUE(store.GetEntries().isEmpty());
    EXPECT_EQ(store.FindKeyword(kSea), QString());
}

TEST_F(KeywordStoreTest, OnlyThePathsFirstEntryCountsAndBothAreWrittenBack) {
    const QByteArray text = "File:C:\\Pics\\sea.jpg\r\nKeyword:first\r\n"
                            "File:C:\\Pics\\dog.jpg\r\nKeyword:dogs\r\n"
                            "File:C:\\Pics\\sea.jpg\r\nKeyword:second\r\n";
    writeKeywords(text);
    CKeywordStore store;
    EXPECT_EQ(store.FindKeyword(kSea), QStringLiteral("first"));
    EXPECT_TRUE(store.FileHasKeyword(QStringLiteral("first"), kSea));
    EXPECT_FALSE(store.FileHasKeyword(QStringLiteral("second"), kSea));
    // The file is emptied behind the store, so what is found after the save must come from the
    // entries in memory, duplicate included and in the old order.
    writeKeywords("");
    // Save writes even without a change; the condition on changes belongs to the save at the
    // store's end.
    ASSERT_TRUE(store.Save().ok());
    EXPECT_EQ(keywordsFile(), text);
}

TEST_F(KeywordStoreTest, EveryPathLengthUpTo260ReadsBackTheSame) {
    QStringList paths;
    {
        // The scope ends this store before the next one reads the file.
        CKeywordStore store;
        for (int length = 1; length <= 260; ++length) {
            QString path = QStringLiteral("C:\\") + QString(length, u'x');
            path = path.right(length);
            paths.append(path);
            // The keyword carries the length, so a lookup that lands on a neighbouring path is
            // noticed.
            ASSERT_TRUE(store.SetKeyword(path, QStringLiteral("k%1").arg(length)));
        }
        ASSERT_TRUE(store.Save().ok());
    }
    CKeywordStore back;
    ASSERT_EQ(back.GetEntries().size(), 260);
    for (int length = 1; length <= 260; ++length) {
        EXPECT_EQ(back.FindKeyword(paths[length - 1]), QStringLiteral("k%1").arg(length)) << length;
    }
}

TEST_F(KeywordStoreTest, AKeywordMatchesWhenItContainsTheKeyExactly) {
    CKeywordStore store;
    store.SetKeyword(kSea, QStringLiteral("seaside"));
    store.SetKeyword(kDog, QStringLiteral("Sea"));
    struct Case {
        const char* key;
        QString path;
        bool has;
    };
    // The key may sit anywhere in the keyword, but case counts, in the keyword as well as in the
    // path.
    const Case cases[] = {
        {"sea", kSea, true},
        {"seaside", kSea, true},
        {"side", kSea, true},
        {"Sea", kSea, false},
        {"sea", kDog, false},
        {"sea", kCat, false},
        {"sea", QStringLiteral("c:\\pics\\sea.jpg"), false}, // paths are compared exactly
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.FileHasKeyword(QString::fromLatin1(c.key), c.path), c.has)
            << c.key << " " << c.path.toStdString();
    }
}

TEST_F(KeywordStoreTest, SetKeywordAddsReplacesAndRemovesThePathsEntry) {
    CKeywordStore store;
    // The result is true although nothing was stored: false is for a path or keyword the store
    // refuses.
    EXPECT_TRUE(store.SetKeyword(kSea, QString())); // no entry: nothing changes
    EXPECT_TRUE(store.GetEntries().isEmpty());

    store.SetKeyword(kSea, QStringLiteral("beach"));
    store.SetKeyword(kDog, QStringLiteral("dogs"));
    // Replacing keeps the entry where it is, so the sea picture stays ahead of the dog picture.
    store.SetKeyword(kSea, QStringLiteral("coast"));
    EXPECT_EQ(store.GetEntries(), QStringList({QStringLiteral("0015C:\\Pics\\sea.jpgcoast"),
                                               QStringLiteral("0015C:\\Pics\\dog.jpgdogs")}));
    store.SetKeyword(kSea, QString());
    EXPECT_EQ(store.GetEntries(), QStringList({QStringLiteral("0015C:\\Pics\\dog.jpgdogs")}));
    // The removal moved this entry from position 1 to 0, and the index has to follow.
    EXPECT_EQ(store.FindKeyword(kDog), QStringLiteral("dogs"));
    EXPECT_EQ(keywordsFile(), QByteArray()); // setting a keyword does not save
}

TEST_F(KeywordStoreTest, SetKeywordGoesToTheNamedPictureWhateverWasLookedUpLast) {
    CKeywordStore store;
    store.SetKeyword(kDog, QStringLiteral("dogs"));
    EXPECT_EQ(store.FindKeyword(kDog), QStringLiteral("dogs"));
    // Something else looks up another picture before the keyword is set.
    EXPECT_EQ(store.FindKeyword(kCat), QString());
    // A lookup makes its path the current one even when it finds nothing. SetKeyword must go by
    // its argument and not by this.
    EXPECT_EQ(store.GetCurrentPath(), kCat);
    store.SetKeyword(kDog, QStringLiteral("puppies"));
    EXPECT_EQ(store.FindKeyword(kDog), QStringLiteral("puppies"));
    EXPECT_EQ(store.FindKeyword(kCat), QString());
    EXPECT_EQ(store.GetEntries().size(), 1);
}

TEST_F(KeywordStoreTest, APathTooLongForFourDigitsGetsNoEntry) {
    CKeywordStore store;
    // 9999 is the largest length four digits can hold; one character more is refused and leaves no
    // entry.
    const QString longest(CKeywordStore::kLongestPath, u'p');
    EXPECT_TRUE(store.SetKeyword(longest, QStringLiteral("ok")));
    EXPECT_FALSE(store.SetKeyword(longest + u'p', QStringLiteral("refused")));
    EXPECT_EQ(store.GetEntries(),
              QStringList({QStringLiteral("9999") + longest + QStringLiteral("ok")}));
    EXPECT_EQ(store.FindKeyword(longest), QStringLiteral("ok"));
}

TEST_F(KeywordStoreTest, RenameMovesTheKeywordAndDropsWhatTheNewPathHeld) {
    writeKeywords("File:C:\\Pics\\sea.jpg\r\nKeyword:beach\r\n"
                  "File:C:\\Pics\\dog.jpg\r\nKeyword:stale\r\n"
                  "File:C:\\Pics\\sea.jpg\r\nKeyword:older\r\n");
    CKeywordStore store;
    // Three entries become one: both entries of the old path go, the stale one of the new path
    // goes, and "beach" is kept because it came first.
    store.RenameEntry(kSea, kDog);
    EXPECT_EQ(store.FindKeyword(kSea), QString()); // the older duplicate does not surface
    EXPECT_EQ(store.FindKeyword(kDog), QStringLiteral("beach"));
    EXPECT_EQ(store.GetEntries().size(), 1);

    // The new path loses its keyword even though there is none to move, since the picture that had
    // it is no longer under that name.
    store.RenameEntry(kCat, kDog); // a picture without a keyword
    EXPECT_EQ(store.FindKeyword(kDog), QString());
    EXPECT_TRUE(store.GetEntries().isEmpty());

    store.SetKeyword(kSea, QStringLiteral("beach"));
    // Old and new path are the same here, so clearing the new path must not cost the picture its
    // keyword.
    store.RenameEntry(kSea, kSea);
    EXPECT_EQ(store.FindKeyword(kSea), QStringLiteral("beach"));
}

TEST_F(KeywordStoreTest, RemoveLeavesNothingForALaterFileOfTheSameName) {
    writeKeywords("File:C:\\Pics\\sea.jpg\r\nKeyword:beach\r\n"
                  "File:C:\\Pics\\dog.jpg\r\nKeyword:dogs\r\n"
                  "File:C:\\Pics\\sea.jpg\r\nKeyword:older\r\n");
    CKeywordStore store;
    // Both entries of the path go. Setting an empty keyword would take just the first and let
    // "older" come forward.
    store.RemoveEntry(kSea);
    EXPECT_EQ(store.FindKeyword(kSea), QString());
    EXPECT_EQ(store.GetEntries(), QStringList({QStringLiteral("0015C:\\Pics\\dog.jpgdogs")}));
    store.RemoveEntry(kCat);
    EXPECT_EQ(store.GetEntries().size(), 1);
}

TEST_F(KeywordStoreTest, DestructionSavesOnlyWhenTheOwnerSetTheDirtyFlag) {
    {
        CKeywordStore store;
        // This is a real change, yet without the flag it is dropped when the scope ends.
        store.SetKeyword(kSea, QStringLiteral("beach"));
    }
    EXPECT_EQ(keywordsFile(), QByteArray());
    {
        CKeywordStore store;
        store.SetKeyword(kSea, QStringLiteral("beach"));
        // The flag is a public member that the owner sets; SetKeyword does not raise it.
        store.dirty = true;
    }
    EXPECT_EQ(keywordsFile(), QByteArray("File:C:\\Pics\\sea.jpg\r\nKeyword:beach\r\n"));
}

namespace {

// Builds a little-endian UTF-16 file: the mark FF FE, then the low byte of each unit before the
// high one. The letter U+00E9 becomes E9 00.
QByteArray utf16WithMark(const QString& text) {
    QByteArray bytes("\xFF\xFE");
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace

// The browser lets its store save at every end; a store saves only what the
// user changed. A file it reads in another form (UTF-16 from an editor) is
// written in the program's own form only with a change; one it could not
// read whole is kept aside before a change replaces it, so no save leaves
// less than was read but for what the change removed.
TEST_F(KeywordStoreTest, AStoreWritesOnlyAChangeAndNeverLessThanItRead) {
    const QString text = QStringLiteral("File:C:\\Pics\\sea.jpg\r\nKeyword:caf\u00e9\r\n"
                                        "File:C:\\Pics\\dog.jpg\r\nKeyword:dogs\r\n");
    const QByteArray asSaved = text.toUtf8();
    // The file is rewritten from the entries, in UTF-8 and with the new one at the end, so a line
    // that made no entry is not in it.
    const QByteArray afterChange = "File:C:\\Pics\\sea.jpg\r\nKeyword:caf\xc3\xa9\r\n"
                                   "File:C:\\Pics\\dog.jpg\r\nKeyword:dogs\r\n"
                                   "File:C:\\Pics\\cat.jpg\r\nKeyword:cats\r\n";
    // Two things here yield no entry: the note, and the File line without a Keyword line. They
    // make the file one that was not read whole.
    const QByteArray notUnderstood = "; my own notes\r\n" + asSaved + "File:C:\\Pics\\lost.jpg\r\n";
    const struct {
        const char* what;
        QByteArray file;
        bool change;
        QByteArray after; // keywords.ini afterwards
        QByteArray aside; // keywords.ini.unread afterwards, empty for none
    } cases[] = {
        {"UTF-8, no change", asSaved, false, asSaved, ""},
        {"UTF-8, a change", asSaved, true, afterChange, ""},
        {"UTF-16, no change", utf16WithMark(text), false, utf16WithMark(text), ""},
        {"UTF-16, a change", utf16WithMark(text), true, afterChange, ""},
        {"lines not understood, no change", notUnderstood, false, notUnderstood, ""},
        {"lines not understood, a change", notUnderstood, true, afterChange, notUnderstood},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A file set aside by the case before would be taken for this one's. Often there is none,
        // so a failing delete is ignored.
        host::files::deleteFile(CKeywordStore::FilePath() + QStringLiteral(".unread"))
            .ignore(host::Because::CleanUp);
        writeKeywords(c.file);
        {
            CKeywordStore store;
            EXPECT_EQ(store.FindKeyword(kSea), QStringLiteral("caf\u00e9"));
            EXPECT_EQ(store.FindKeyword(kDog), QStringLiteral("dogs"));
            // Looking and setting what is there already change nothing.
            store.SetKeyword(kDog, QStringLiteral("dogs"));
            store.SetKeyword(kCat, QString());
            store.RemoveEntry(QStringLiteral("C:\\Pics\\none.jpg"));
            store.RenameEntry(QStringLiteral("C:\\Pics\\none.jpg"), QStringLiteral("C:\\x.jpg"));
            store.RenameFolder(QStringLiteral("C:\\Other"), QStringLiteral("C:\\Else"));
            // A change is judged by its effect: the five calls above leave the entries as they
            // were.
            EXPECT_FALSE(store.HasChanges());
            if (c.change)
                store.SetKeyword(kCat, QStringLiteral("cats"));
            store.dirty = true; // as the browser sets it at its end
        }
        // Read after the scope has ended, because the write happens when the store is destroyed.
        EXPECT_EQ(keywordsFile(), c.after);
        EXPECT_EQ(readWorkFile(QStringLiteral("keywords.ini.unread")), c.aside);
    }
}

TEST_F(KeywordStoreTest, AFileThatCannotBeReadIsNeverReplaced) {
    writeKeywords("File:C:\\Pics\\sea.jpg\r\nKeyword:beach\r\n");
    // Set before the store is made, so loading fails too and the store starts empty without
    // knowing what the file holds.
    host::files::injectFailure(CKeywordStore::FilePath(), host::files::InjectedFailure::InUse);
    CKeywordStore store;
    EXPECT_TRUE(store.GetEntries().isEmpty());
    // This gives the store something to save. Written straight away, it would replace "beach",
    // which was never read.
    store.SetKeyword(kDog, QStringLiteral("dogs"));
    // The old file has to be moved aside first. As that fails, the save stops with the file's own
    // error and replaces nothing.
    EXPECT_EQ(store.Save().code(), host::ERROR_SHARING_VIOLATION);
    host::files::clearInjectedFailures();
    EXPECT_EQ(keywordsFile(), QByteArray("File:C:\\Pics\\sea.jpg\r\nKeyword:beach\r\n"));
    // Once it can be moved, it is kept aside whole and the change is saved.
    ASSERT_TRUE(store.Save().ok());
    EXPECT_EQ(readWorkFile(QStringLiteral("keywords.ini.unread")),
              QByteArray("File:C:\\Pics\\sea.jpg\r\nKeyword:beach\r\n"));
    EXPECT_EQ(keywordsFile(), QByteArray("File:C:\\Pics\\dog.jpg\r\nKeyword:dogs\r\n"));
}

// A file not read whole goes aside only once the new one is whole, so a full
// disk leaves it under its name, and nothing beside it.
TEST_F(KeywordStoreTest, AFileThatCannotBeWrittenIsLeftAsItWas) {
    const QByteArray readWhole = "File:C:\\Pics\\sea.jpg\r\nKeyword:beach\r\n";
    // The first content is read whole and would simply be replaced; the second has a line not
    // understood and would be set aside. Both ways must survive a full disk.
    for (const QByteArray& held : {readWhole, "; my own notes\r\n" + readWhole}) {
        SCOPED_TRACE(held.constData());
        writeKeywords(held);
        CKeywordStore store;
        store.SetKeyword(kSea, QString());
        // Injected after loading, so the store has read the file and the failure hits the save
        // alone.
        host::files::injectFailure(CKeywordStore::FilePath(), host::files::InjectedFailure::Full);
        EXPECT_EQ(store.Save().code(), host::ERROR_DISK_FULL);
        host::files::clearInjectedFailures();
        EXPECT_EQ(keywordsFile(), held);
        EXPECT_FALSE(host::files::exists(CKeywordStore::FilePath() + QStringLiteral(".unread")));
    }
}

namespace {

// The store's rules over a plain list, searched from the front every time:
// what the store's index must agree with after any sequence of changes.
struct PlainKeywords {
    QList<std::pair<QString, QString>> entries;

    // Gives the position of the path's first entry, or -1. Later duplicates are out of reach until
    // the ones before them are removed.
    int first(const QString& path) const {
        for (int i = 0; i < entries.size(); ++i) {
            if (entries[i].first == path)
                return i;
        }
        return -1;
    }
    QString find(const QString& path) const {
        const int i = first(path);
        return i < 0 ? QString() : entries[i].second;
    }
    // An empty keyword removes the first entry alone, so a duplicate behind it becomes the one
    // that counts.
    void set(const QString& path, const QString& keyword) {
        const int i = first(path);
        if (keyword.isEmpty()) {
            if (i >= 0)
                entries.removeAt(i);
        } else if (i >= 0) {
            entries[i].second = keyword;
        } else {
            entries.append({path, keyword});
        }
    }
    void removeAll(const QString& path) {
        entries.removeIf([&](const auto& entry) { return entry.first == path; });
    }
    // The keyword is read before the removals, as they would take it away. The moved entry goes to
    // the end of the list, and equal paths return early so that the entry keeps its place.
    void rename(const QString& from, const QString& to) {
        if (from == to)
            return;
        const QString keyword = find(from);
        removeAll(from);
        removeAll(to);
        if (!keyword.isEmpty())
            entries.append({to, keyword});
    }
    QStringList asEntries() const {
        QStringList list;
        // The length is padded with zeros to four digits: C:\A\0.jpg has 10 characters and gives
        // 0010.
        for (const auto& [path, keyword] : entries)
            list.append(QStringLiteral("%1").arg(path.size(), 4, 10, QChar(u'0')) + path + keyword);
        return list;
    }
};

} // namespace

TEST_F(KeywordStoreTest, TheIndexAgreesWithTheEntriesAfterEveryKindOfChange) {
    // Duplicates from the file, so that removing a path's first entry must
    // bring its second forward.
    writeKeywords("File:C:\\A\\0.jpg\r\nKeyword:first\r\n"
                  "File:C:\\A\\1.jpg\r\nKeyword:one\r\n"
                  "File:C:\\A\\0.jpg\r\nKeyword:second\r\n");
    CKeywordStore store;
    PlainKeywords plain;
    // Must match the file above entry by entry, or the two sides differ from the first step.
    plain.entries = {{QStringLiteral("C:\\A\\0.jpg"), QStringLiteral("first")},
                     {QStringLiteral("C:\\A\\1.jpg"), QStringLiteral("one")},
                     {QStringLiteral("C:\\A\\0.jpg"), QStringLiteral("second")}};

    QStringList paths;
    // Even numbers lie in folder A and odd ones in B. Number 0 is the path the file holds twice,
    // while the file's C:\A\1.jpg is not among them, as 1 goes to B.
    for (int i = 0; i < 12; ++i)
        paths.append(QStringLiteral("C:\\%1\\%2.jpg").arg(i % 2 ? u'B' : u'A').arg(i));
    // The seed is fixed, so a failing step number comes up again on the next run.
    std::mt19937 random(7);
    auto pick = [&] { return paths[int(random() % paths.size())]; };
    for (int step = 0; step < 3000; ++step) {
        const QString path = pick();
        // Two of the six cases set a keyword, so that enough entries remain for the removals and
        // renames to work on.
        switch (random() % 6) {
        case 0:
        case 1: {
            const QString keyword = QStringLiteral("k%1").arg(step);
            store.SetKeyword(path, keyword);
            plain.set(path, keyword);
            break;
        }
        case 2:
            store.SetKeyword(path, QString());
            plain.set(path, QString());
            break;
        case 3: {
            // Both paths come from the same twelve, so a rename to itself and one onto an existing
            // entry occur too.
            const QString to = pick();
            store.RenameEntry(path, to);
            plain.rename(path, to);
            break;
        }
        case 4:
            store.RemoveEntry(path);
            plain.removeAll(path);
            break;
        case 5:
            if (step % 50 == 5) { // a folder rename touches every entry: now and then
                store.RenameFolder(QStringLiteral("C:\\B"), QStringLiteral("C:\\A"));
                store.RenameFolder(QStringLiteral("C:\\A"), QStringLiteral("C:\\B"));
                // The plain list has no folder rename and is refilled from the store. For this
                // step the checks below show that the index fits the entries, not that the rename
                // itself is right.
                plain.entries.clear();
                for (const QString& entry : store.GetEntries()) {
                    // Undoes the joining: from 0010C:\B\1.jpgk7 it takes 10, then the 10
                    // characters after the digits as the path, and the rest as the keyword.
                    const qsizetype length = entry.left(4).toInt();
                    plain.entries.append({entry.mid(4, length), entry.mid(4 + length)});
                }
            }
            break;
        }
        // All twelve paths are looked up, not just the one changed, because a removal shifts the
        // entries behind it and may leave the index wrong for them.
        for (const QString& p : paths)
            ASSERT_EQ(store.FindKeyword(p), plain.find(p)) << "step " << step;
        ASSERT_EQ(store.GetEntries(), plain.asEntries()) << "step " << step;
    }

    ASSERT_TRUE(store.Save().ok());
    // The mixed order and any duplicates must also survive being written and read.
    CKeywordStore back;
    EXPECT_EQ(back.GetEntries(), plain.asEntries());
}

TEST_F(KeywordStoreTest, ALongCjkPathKeepsItsKeywordThroughEverySave) {
    // 110 CJK characters: 330 bytes of path, past the line buffer of old,
    // which cut the path inside a character and stored its keyword against
    // a wrong path for good.
    const QString path =
        QStringLiteral("C:\\My Documents\\") + QString(110, QChar(0x6d77)) + QStringLiteral(".jpg");
    // A path of 309 characters, longer than the 260 covered above, for the same trip through the
    // file.
    const QString deep = QStringLiteral("C:\\") + QString(300, u'd') + QStringLiteral("\\a.jpg");
    {
        CKeywordStore store;
        ASSERT_TRUE(store.SetKeyword(path, QStringLiteral("sea")));
        ASSERT_TRUE(store.SetKeyword(deep, QStringLiteral("deep")));
        ASSERT_TRUE(store.Save().ok());
    }
    const QByteArray saved = keywordsFile();
    // Loading and saving is done twice, so a loss that grows with each save would show as a
    // difference from the first file.
    for (int round = 0; round < 2; ++round) {
        CKeywordStore store;
        EXPECT_EQ(store.GetEntries().size(), 2);
        EXPECT_EQ(store.FindKeyword(path), QStringLiteral("sea"));
        EXPECT_EQ(store.FindKeyword(deep), QStringLiteral("deep"));
        ASSERT_TRUE(store.Save().ok());
        EXPECT_EQ(keywordsFile(), saved);
    }
    // The rounds only compare with the first save; this checks that the first save was right in
    // itself.
    EXPECT_EQ(saved, "File:" + path.toUtf8() + "\r\nKeyword:sea\r\nFile:" + deep.toUtf8() +
                         "\r\nKeyword:deep\r\n");
}

TEST_F(KeywordStoreTest, AKeywordOrPathWithALineBreakIsRefusedAndNeverWritten) {
    writeKeywords("File:C:\\Pics\\sea.jpg\r\nKeyword:sea\r\n");
    // Written as it stands, the first keyword would be read back as an entry for the cat picture
    // with the keyword "forged". A tab breaks no line but is refused as well, and the path is held
    // to the same rule.
    const struct {
        QString path;
        QString keyword;
    } cases[] = {
        {kDog, QStringLiteral("dog\r\nFile:C:\\Pics\\cat.jpg\r\nKeyword:forged")},
        {kDog, QStringLiteral("dog\nKeyword:x")},
        {kDog, QStringLiteral("tab\there")},
        {QStringLiteral("C:\\Pics\\a\nb.jpg"), QStringLiteral("dog")},
    };
    CKeywordStore store;
    for (const auto& c : cases) {
        EXPECT_FALSE(store.SetKeyword(c.path, c.keyword)) << c.keyword.toStdString();
        // A refusal leaves no entry behind, not even a shortened one.
        EXPECT_EQ(store.FindKeyword(c.path), QString());
    }
    ASSERT_TRUE(store.Save().ok());
    EXPECT_EQ(keywordsFile(), QByteArray("File:C:\\Pics\\sea.jpg\r\nKeyword:sea\r\n"));
}

// The entries read from a file keep their text in blocks the store decodes
// them into: a collection that fills several blocks, an entry larger than a
// block, and a path cut inside a character, its keyword starting with the
// rest of it (each line's value is text of its own, the cut character lost
// on both sides), read back whole through a folder rename and a save.
TEST_F(KeywordStoreTest, EntriesReadFromTheFileKeepTheirTextAcrossBlocksAndChanges) {
    QByteArray text;
    QList<std::pair<QString, QString>> expected;
    // The expected text is decoded for path and keyword apart, just as each line's value stands by
    // itself, so a character cut between them is lost in both.
    auto add = [&](const QByteArray& path, const QByteArray& keyword) {
        text += "File:" + path + "\r\nKeyword:" + keyword + "\r\n";
        expected.append({QString::fromUtf8(path), QString::fromUtf8(keyword)});
    };
    // The paths are close to 100 characters each, so 12000 of them come to over a million
    // characters.
    for (int i = 0; i < 12000; ++i) {
        add("C:\\Pics\\" + QByteArray(80, 'a' + char(i % 26)) + "\\" + QByteArray::number(i) +
                ".jpg",
            "k" + QByteArray::number(i));
        // The large entry sits in the middle, so ordinary ones come both before and after it. Its
        // path has 9012 characters, still within four digits.
        if (i == 5000)
            add("C:\\Pics\\" + QByteArray(9000, 'b') + ".jpg", QByteArray(1045000, 'w'));
    }
    // C3 A9 is one letter in UTF-8; the path gets its first byte and the keyword its second.
    add("C:\\Pics\\caf\xC3", "\xA9 and more");
    writeKeywords(text);

    CKeywordStore store;
    // Checked before the lookups, so that a lost entry is told as a wrong count first.
    ASSERT_EQ(store.GetEntries().size(), expected.size());
    for (const auto& [path, keyword] : expected)
        ASSERT_EQ(store.FindKeyword(path), keyword) << path.toStdString();
    // Half a character decodes to U+FFFD on either side. From then on it is an ordinary character,
    // which the save and the second load must keep.
    EXPECT_EQ(expected.back().first, QStringLiteral("C:\\Pics\\caf") + QChar(0xFFFD));
    EXPECT_EQ(expected.back().second, QChar(0xFFFD) + QStringLiteral(" and more"));

    // A rename of the folder carries every entry into entries of its own.
    store.RenameFolder(QStringLiteral("C:\\Pics"), QStringLiteral("C:\\Photos"));
    ASSERT_TRUE(store.Save().ok());
    CKeywordStore back;
    ASSERT_EQ(back.GetEntries().size(), expected.size());
    for (const auto& [path, keyword] : expected) {
        // C:\Pics has 7 characters, so mid(7) starts at the backslash: C:\Pics\caf becomes
        // C:\Photos\caf.
        const QString moved = QStringLiteral("C:\\Photos") + path.mid(7);
        ASSERT_EQ(back.FindKeyword(moved), keyword) << moved.toStdString();
    }
}
