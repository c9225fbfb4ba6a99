#pragma once

#include "CAppFolders.h"
#include "PathParts.h"
#include "ResultList.h"
#include "TestMachine.h"
#include "ViewerSettings.h"
#include "files/Files.h"
#include "system/System.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// A machine on 4 July 2005 with a removable drive E: of its own (a memory
// card, say) and the program's folders made.
class TransferMachine : public MachineTest {
protected:
    static inline const QString kToday = QStringLiteral("07-04-2005");
    static inline const QString kMyPictures = QStringLiteral("C:\\My Documents\\My Pictures");

    void SetUp() override {
        MachineTest::SetUp();
        const QString card = root() + QStringLiteral("/card");
        QDir().mkpath(card);
        QFile ini(root() + QStringLiteral("/drives.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("E=" + QFile::encodeName(card) + "\n");
        ini.close();
        reloadMachine();
        CAppFolders make;
        host::system::setClockForTests(QDateTime(QDate(2005, 7, 4), QTime(9, 15)));
    }

    // Files whose bytes name them, so a copy shows where it came from.
    QStringList pictures(const QString& folder, const QStringList& names) const {
        QStringList paths;
        const QString prefix = WithBackslash(folder);
        for (const QString& name : names)
            paths << writeFile(prefix + name, ("picture " + prefix + name).toUtf8());
        return paths;
    }
    void folder(const QString& path) const { QDir().mkpath(linuxPath(path)); }
    // Three pictures whose names all show as "\uFFFD.jpg": two of a byte that
    // is no UTF-8, one really named so. Each holds its own bytes; their
    // Windows paths, as a listing gives them.
    QStringList picturesNamedAlike(const QString& folder) const {
        const struct {
            const char* linux;
            QString windows;
        } names[] = {
            {"\xef\xbf\xbd.jpg", QStringLiteral("\uFFFD.jpg")},
            {"\xfe.jpg", QStringLiteral("\uF0FE.jpg")},
            {"\xff.jpg", QStringLiteral("\uF0FF.jpg")},
        };
        QStringList paths;
        for (const auto& name : names) {
            writeNamedFile(folder, name.linux, "picture " + QByteArray(name.linux).toHex());
            paths << WithBackslash(folder) + name.windows;
        }
        return paths;
    }
    // What a picture holds, read through the file layer.
    static QByteArray bytesOf(const QString& path) {
        const host::Result<QByteArray> bytes = host::files::readFile(path);
        return bytes ? *bytes : QByteArray("(unreadable)");
    }
    // The names in a folder, in the order the machine lists them.
    static QStringList namesIn(const QString& folder) {
        QStringList names;
        for (const host::files::FolderEntry& entry : host::files::listFolder(folder).entries)
            names << entry.name;
        return names;
    }

    // The rows of a tool's result list, each "picture status".
    template <class Dialog> static QStringList rows(Dialog& dialog) {
        auto* list = dialog.template control<ResultList>(Dialog::IDC_RESULTS);
        QStringList texts;
        for (int i = 0; i < list->rowCount(); ++i)
            texts << list->row(i).join(u' ');
        return texts;
    }

    ViewerSettingsFile storedSettings;
};
