// The keyword store at 100,000 entries: each change a user makes (a new
// keyword, a renamed or a deleted picture) followed by the look-up the browser
// makes at the next selection step, and the store's load against reading the
// same file's lines with the same reader, alternated in each run: each line's
// key matched and its value cut out (what the keyed reader of settings files
// does), each line as text and nothing done, each line as bytes, and each
// entry's text kept as the store keeps it but without its index. One thread,
// in process; medians of distinct paths each run.

#include "BenchFigures.h"
#include "CAppFolders.h"
#include "CKeywordStore.h"
#include "files/DriveMap.h"
#include "files/TextFile.h"
#include "system/Application.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr int kEntries = 100000;
constexpr int kRuns = 9;

QString picture(int i) {
    return QStringLiteral("C:\\My Documents\\My Pictures\\Roll %1\\IMG_%2.jpg")
        .arg(i / 100, 4, 10, QChar(u'0'))
        .arg(i, 6, 10, QChar(u'0'));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir machine;
    qputenv("ORVANE_ROOT", QFile::encodeName(machine.path()));
    auto application = host::system::createApplication(argc, argv);
    host::DriveMap::instance().reload();
    CAppFolders make;

    // Written as the program writes it, not through the store, so that the
    // figures of a store that is slow to fill can be taken too.
    {
        host::files::TextFileWriter writer(CKeywordStore::FilePath());
        for (int i = 0; i < kEntries; ++i)
            writer.write(
                QStringLiteral("File:%1\nKeyword:holiday %2\n").arg(picture(i)).arg(i % 37));
        if (!writer.close().ok())
            std::abort();
    }
    const QString file = CKeywordStore::FilePath();
    std::printf("keywords.ini with %d entries, %d runs, one thread\n", kEntries, kRuns);

    Samples keyed, lines, bytes, kept, load, add, rename, remove, lookup, save;
    const QStringList keys = {QStringLiteral("File:"), QStringLiteral("Keyword:")};
    auto store = std::make_unique<CKeywordStore>();
    for (int run = 0; run < kRuns; ++run) {
        // Alternated, so that neither finds the file warmer.
        keyed.add(elapsedMs([&] {
            host::files::TextFileReader reader(file, host::files::largestListFile);
            while (std::optional<QString> line = reader.readLineText()) {
                for (const QString& key : keys) {
                    if (line->startsWith(key)) {
                        const QString value = line->mid(key.size());
                        break;
                    }
                }
            }
        }));
        lines.add(elapsedMs([&] {
            host::files::TextFileReader reader(file, host::files::largestListFile);
            while (reader.readLineText()) {
            }
        }));
        kept.add(elapsedMs([&] {
            host::files::TextFileReader reader(file, host::files::largestListFile);
            std::deque<std::pair<QString, QString>> entries;
            QString path;
            while (std::optional<QString> line = reader.readLineText()) {
                if (line->startsWith(keys[0]))
                    path = line->mid(keys[0].size());
                else
                    entries.emplace_back(std::move(path), line->mid(keys[1].size()));
            }
        }));
        bytes.add(elapsedMs([&] {
            host::files::TextFileReader reader(file, host::files::largestListFile);
            QByteArray line;
            while (reader.readLine(&line)) {
            }
        }));
        // The store loads as it is made, as the filter makes it; the store it
        // replaces goes after the timing.
        std::unique_ptr<CKeywordStore> loaded;
        load.add(elapsedMs([&] { loaded = std::make_unique<CKeywordStore>(); }));
        std::swap(store, loaded);
        // Every change is timed with the look-up that follows it, which is
        // where a store that rebuilds its index pays.
        const QString other = picture(run * 1000 + 7);
        lookup.add(elapsedMs([&] { store->FindKeyword(other); }));
        add.add(elapsedMs([&] {
            store->SetKeyword(QStringLiteral("C:\\New\\%1.jpg").arg(run), QStringLiteral("new"));
            store->FindKeyword(other);
        }));
        rename.add(elapsedMs([&] {
            store->RenameEntry(picture(run * 1000 + 11),
                               QStringLiteral("C:\\Renamed\\%1.jpg").arg(run));
            store->FindKeyword(other);
        }));
        remove.add(elapsedMs([&] {
            store->RemoveEntry(picture(run * 1000 + 13));
            store->FindKeyword(other);
        }));
        save.add(elapsedMs([&] {
            if (!store->Save().ok())
                std::abort();
        }));
    }
    printRatio("load", load, "each line's key matched, its value cut", keyed);
    printRatio("", load, "each line as text, nothing done", lines);
    printRatio("", load, "each line as bytes, no text made", bytes);
    printRatio("", load, "each entry's text kept, no index", kept);
    printFigure("look-up after load", lookup);
    printFigure("add + next look-up", add);
    printFigure("rename + next look-up", rename);
    printFigure("remove + next look-up", remove);
    printFigure("save", save);
    return 0;
}
