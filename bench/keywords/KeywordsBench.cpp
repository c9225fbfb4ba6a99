// The keyword store at 100,000 entries: each change a user makes (a new
// keyword, a renamed or a deleted picture) followed by the look-up the browser
// makes at the next selection step, and the store's load against reading the
// same file's lines with the same reader and nothing done with them. One
// thread, in process; medians of distinct paths each run.

#include "BenchFigures.h"
#include "CAppFolders.h"
#include "CKeywordStore.h"
#include "files/DriveMap.h"
#include "files/TextFile.h"
#include "system/Application.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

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

    Samples lines, load, add, rename, remove, lookup, save;
    const QStringList keys = {QStringLiteral("File:"), QStringLiteral("Keyword:")};
    auto store = std::make_unique<CKeywordStore>();
    for (int run = 0; run < kRuns; ++run) {
        // Alternated, so that neither finds the file warmer.
        lines.add(elapsedMs(
            [&] { host::files::readKeyedLines(file, keys, [](int, const QString&) {}); }));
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
    printRatio("load", load, "reading the file's lines", lines);
    printFigure("look-up after load", lookup);
    printFigure("add + next look-up", add);
    printFigure("rename + next look-up", rename);
    printFigure("remove + next look-up", remove);
    printFigure("save", save);
    return 0;
}
